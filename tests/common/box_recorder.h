// Records the installer's message boxes instead of showing them, for as long
// as the recorder lives, and answers each with the next scripted answer
// (IDOK when none is left).  For the Windows-side tests and the programs
// that run the installer's code without a user; the one place that knows
// where the installer's box hook lives.
#pragma once

#include "ui/message_boxes.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <vector>

namespace kelo::testing {

using BoxCall = ui::BoxCall;

class BoxRecorder {
public:
    BoxRecorder() {
        ui::SetBoxHookForTests([this](const BoxCall& call) {
            calls.push_back(call);
            if (onBox) onBox(call);
            if (answers.empty()) return IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~BoxRecorder() { ui::SetBoxHookForTests({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<BoxCall> calls;
    std::deque<int> answers;
    std::function<void(const BoxCall&)> onBox;  // runs while the box would show
};

}  // namespace kelo::testing
