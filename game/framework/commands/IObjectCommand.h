#pragma once
#include <memory>
#include <vector>

#include "engine/core/Fields.h"

// A step of a sequence that must not overlap others, run by the command queue.
class IObjectCommand : public engine::Record {
    GT_TYPE(IObjectCommand, engine::Record)
public:
    virtual void Start() = 0;
    virtual bool IsComplete() const = 0;
    // Per-frame step while the command is current.
    virtual void UpdateCommand() = 0;
};

// Command lists are shared between their owner (a data asset, a component) and the queue, so a
// queued command outlives an owner that goes away.
using CommandList = std::vector<std::shared_ptr<IObjectCommand>>;

// Authored command lists are polymorphic records ({"$type": "TeleportObjectCommand", ...}).
template <>
struct engine::FieldCodec<std::shared_ptr<IObjectCommand>> {
    static bool Read(const Value& v, std::shared_ptr<IObjectCommand>& out, ReadContext& ctx) {
        std::unique_ptr<IObjectCommand> r;
        if (!FieldCodec<std::unique_ptr<IObjectCommand>>::Read(v, r, ctx)) return false;
        out = std::move(r);
        return true;
    }
    static Value Write(const std::shared_ptr<IObjectCommand>& in, WriteContext& ctx) {
        return detail::WritePolymorphic(in.get(), ctx);
    }
};
