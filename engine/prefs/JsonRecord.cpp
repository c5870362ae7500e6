/*
 * Converts records to and from JSON text through their field tables. Reading parses the text,
 * insists on an object at the root, fills the record and joins the collected errors into one
 * message.
 */
#include "engine/prefs/JsonRecord.h"

namespace engine::detail {

std::string WriteRecordJson(const TypeInfo& type, const void* self) {
    WriteContext ctx;
    ctx.vectorsAsObjects = true;
    return type.WriteFields(self, ctx).ToJson(false);
}

bool ReadRecordJson(std::string_view text, const TypeInfo& type, void* self, std::string* error) {
    Value root;
    std::string parseError;
    if (!Value::Parse(text, root, parseError)) {
        if (error) *error = type.Name() + ": " + parseError;
        return false;
    }
    if (!root.IsObject()) {
        if (error) *error = type.Name() + ": expected an object, got " + Value::KindName(root.GetKind());
        return false;
    }
    ReadContext ctx;
    ctx.file = type.Name();
    ctx.strict = false;
    bool ok = type.ReadFields(self, root, ctx);
    // self may already be partly filled when this fails, which is why the templates try the text
    // on a separate object first.
    if (ok && ctx.Ok()) return true;
    if (error) {
        error->clear();
        for (const std::string& e : ctx.Errors()) {
            if (!error->empty()) *error += "; ";
            *error += e;
        }
        if (error->empty()) *error = type.Name() + ": invalid record";
    }
    return false;
}

bool SameRecordType(const TypeInfo& dynamicType, const TypeInfo& staticType, std::string* error) {
    // Compares addresses, not names, so it relies on one TypeInfo object per type.
    if (&dynamicType == &staticType) return true;
    if (error)
        *error = "cannot read a " + dynamicType.Name() + " through a " + staticType.Name() + " reference";
    return false;
}

}  // namespace engine::detail
