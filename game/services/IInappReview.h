#pragma once
#include <functional>

class IInappReview {
public:
    using OnRequestComplete = std::function<void(bool isSuccess)>;

    virtual ~IInappReview() = default;
    // Prepares the review flow; calls back with whether it is ready.
    virtual void RequestInappReview(OnRequestComplete callback) = 0;
    virtual void ShowInappReview() = 0;
};
