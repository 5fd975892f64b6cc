/*
 * Links a behaviour to the scene of its node and keeps OnEnable and OnDisable in pairs. The
 * accessors and delayed calls go through node_ without a check, so they need the node to be set
 * first.
 */
#include "platform/Behaviour.h"

#include "platform/Node.h"
#include "platform/Scene.h"

namespace cl {

Scene& Behaviour::GetScene() const { return node_->GetScene(); }
Services& Behaviour::GetServices() const { return node_->GetScene().GetServices(); }
TweenManager& Behaviour::Tweens() const { return node_->GetScene().Tweens(); }

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive node the flag alone changes and no callback is sent from here.
    if (destroyed_ || !node_ || !node_->ActiveInHierarchy()) return;
    if (enabled && !enabledDelivered_) {
        // Set before the callback runs, so a SetEnabled(false) made inside OnEnable finds it true
        // and sends the matching OnDisable.
        enabledDelivered_ = true;
        OnEnable();
    } else if (!enabled && enabledDelivered_) {
        enabledDelivered_ = false;
        OnDisable();
    }
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> call) {
    GetScene().GetScheduler().Invoke(this, std::move(name), delay, std::move(call));
}

void Behaviour::CancelInvoke() { GetScene().GetScheduler().CancelInvoke(this); }

void Behaviour::CancelInvoke(std::string_view name) { GetScene().GetScheduler().CancelInvoke(this, name); }

bool Behaviour::IsInvoking(std::string_view name) const {
    return GetScene().GetScheduler().IsInvoking(this, name);
}

} // namespace cl
