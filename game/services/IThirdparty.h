#pragma once

// A service component with a one-time start step, called by ThirdPartyPlugin when it starts.
class IThirdparty {
public:
    virtual ~IThirdparty() = default;
    virtual void Initialize() = 0;
};
