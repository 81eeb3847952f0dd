#pragma once

#include "chrome/UrlOpener.h"

#include <vector>

// A test double for the url opener: records every request and answers as told.
class RecordingUrlOpener final : public UrlOpener {
  public:
    std::vector<QUrl> opened;
    bool answer = true;

    bool open(const QUrl& url) override {
        opened.push_back(url);
        return answer;
    }

    static RecordingUrlOpener& install() {
        auto opener = std::make_unique<RecordingUrlOpener>();
        RecordingUrlOpener& ref = *opener;
        UrlOpener::setInstance(std::move(opener));
        return ref;
    }
};
