/*
 * Lets audio clip pointers be read from and written to field data as address strings, with the
 * string codec doing the text part.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

// Clip fields are stored by address ("audio/dance_hit.wav"); an empty address is no clip.
template <>
struct engine::FieldCodec<std::shared_ptr<engine::AudioClip>> {
    static bool Read(const Value& v, std::shared_ptr<engine::AudioClip>& out, ReadContext& ctx) {
        std::string address;
        // A value the string codec rejects fails here and leaves out as it was.
        if (!FieldCodec<std::string>::Read(v, address, ctx)) return false;
        out = address.empty() ? nullptr : engine::AudioClip::Load(address);
        return true;
    }
    static Value Write(const std::shared_ptr<engine::AudioClip>& in, WriteContext&) {
        return Value(in ? in->Address() : std::string());
    }
};
