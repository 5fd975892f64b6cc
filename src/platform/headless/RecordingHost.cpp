#include "platform/headless/RecordingHost.h"

#include <string>

#include "platform/HostListener.h"

namespace cl {

void RecordingHost::CallActivity(const std::string& method, const std::string& argument) {
    calls_.push_back({"CallActivity:" + method, argument});
    activity_.push_back({method, argument});
    if (useStandIn_) standIn_.Request(method, argument);
}

void RecordingHost::SetListener(HostListener* listener) {
    listener_ = listener;
    standIn_.SetListener(listener);
}

void RecordingHost::Answer(const std::string& method, const std::string& argument) {
    answers_.push_back({method, argument});
}

void RecordingHost::DeliverAnswers(float dt) {
    standIn_.Advance(dt);
    // Emptying the queue first means an answer queued from inside OnHostAnswer waits for the next
    // delivery instead of growing the vector being looped over. Without a listener the due answers
    // are dropped.
    std::vector<Call> due;
    due.swap(answers_);
    for (const Call& a : due)
        if (listener_) listener_->OnHostAnswer(a.method, a.argument);
}

void RecordingHost::ScanMediaFile(const std::string& path) {
    calls_.push_back({"ScanMediaFile", path});
    scanned_.push_back(path);
}

void RecordingHost::CopyText(const std::string& text) {
    calls_.push_back({"CopyText", text});
    clipboard_ = text;
}

void RecordingHost::Vibrate() {
    calls_.push_back({"Vibrate", ""});
    ++vibrations_;
}

void RecordingHost::Quit() {
    calls_.push_back({"Quit", ""});
    quit_ = true;
}

void RecordingHost::LoadScene(const std::string& name) {
    calls_.push_back({"LoadScene", name});
    sceneLoads_.push_back(name);
}

bool RecordingHost::WindowSize(int& width, int& height) const {
    width = windowWidth_;
    height = windowHeight_;
    return true;
}

void RecordingHost::SetResolution(int width, int height) {
    calls_.push_back({"SetResolution", std::to_string(width) + "x" + std::to_string(height)});
    SetWindowSize(width, height);
}

void RecordingHost::SetTargetFrameRate(int framesPerSecond) {
    calls_.push_back({"SetTargetFrameRate", std::to_string(framesPerSecond)});
    targetFrameRate_ = framesPerSecond;
}

void RecordingHost::SetWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

int RecordingHost::CountActivity(const std::string& method) const {
    int n = 0;
    for (const Call& c : activity_) n += c.method == method;
    return n;
}

// Only the records are reset; queued answers, the clipboard, the window size and the frame rate
// stay.
void RecordingHost::Clear() {
    calls_.clear();
    activity_.clear();
    sceneLoads_.clear();
    scanned_.clear();
    vibrations_ = 0;
    quit_ = false;
}

} // namespace cl
