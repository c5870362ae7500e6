#include "game/framework/audio/SoundItem.h"

GT_DEFINE_TYPE(SoundItem, "SoundItem") {
    t.Field("Id", &SoundItem::Id);
    // A clip is not a data asset: it is named by its WAV address and decoded once.
    t.Custom(
        "AudioClip",
        [](SoundItem& s, const engine::Value& v, engine::ReadContext& ctx) {
            std::string address;
            if (!engine::FieldCodec<std::string>::Read(v, address, ctx)) return false;
            s.AudioClip = address.empty() ? nullptr : engine::AudioClip::Load(address);
            return true;
        },
        [](const SoundItem& s, engine::WriteContext&) {
            return engine::Value(s.AudioClip ? s.AudioClip->Address() : std::string());
        });
    t.Field("Mute", &SoundItem::Mute)
        .Field("Loop", &SoundItem::Loop)
        .Field("soundType", &SoundItem::soundType);
}
