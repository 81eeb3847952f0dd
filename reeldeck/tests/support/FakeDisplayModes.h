#pragma once

#include "playback/DisplayModes.h"

#include <map>
#include <utility>
#include <vector>

// A test double for the display modes: outputs with their modes, the output
// the window is on, every change asked for, and the answer to give.
class FakeDisplayModes final : public DisplayModes {
  public:
    std::map<QString, QSize> outputs{{QStringLiteral("fake-1"), QSize(1024, 768)}};
    QString windowOutput = QStringLiteral("fake-1");
    std::vector<std::pair<QString, QSize>> changes;
    Change answer = Change::Done;
    int failuresBeforeDone = 0; // this many changes fail before `answer` applies

    std::optional<Output> outputOf(const QWidget&) override {
        auto it = outputs.find(windowOutput);
        if (it == outputs.end())
            return std::nullopt;
        return Output{it->first, it->second};
    }

    Change setMode(const QString& output, QSize size) override {
        changes.emplace_back(output, size);
        if (failuresBeforeDone > 0) {
            --failuresBeforeDone;
            return Change::Failed;
        }
        if (answer == Change::Done && outputs.count(output))
            outputs[output] = size;
        return answer;
    }

    // Installs a fresh double as the program's display modes and returns it.
    static FakeDisplayModes& install(QSize desktop) {
        auto modes = std::make_unique<FakeDisplayModes>();
        modes->outputs[modes->windowOutput] = desktop;
        FakeDisplayModes& ref = *modes;
        DisplayModes::setInstance(std::move(modes));
        return ref;
    }
};
