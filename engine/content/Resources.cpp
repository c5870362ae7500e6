/*
 * Turns a bare name into a template reference at once; only the completion that the request
 * reports waits for the frame counter.
 */
#include "engine/content/Resources.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// For a request started in frame 10 this is false throughout frame 10 and true from frame 11.
bool ResourceRequest::isDone() const { return Time::FrameCount() > startFrame_; }

bool Resources::ValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == ' ' || name.back() == ' ') return false;
    // With '/' and '.' refused, a name cannot lead out of kFolder.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view name) {
    TemplateRef ref;
    if (!ValidName(name)) {
        // The cut keeps an overlong name from flooding the log.
        GT_LOG_ERROR("resources: refused template name '" << name.substr(0, kMaxNameLength) << "'");
    } else {
        std::string address = std::string(kFolder) + "/" + std::string(name) + ".json";
        if (ContentDatabase::Get().Exists(address))
            ref.address = std::move(address);
        else
            GT_LOG_ERROR("resources: no template named '" << name << "' (" << address << ")");
    }
    return std::make_shared<ResourceRequest>(std::move(ref), Time::FrameCount());
}

}  // namespace engine
