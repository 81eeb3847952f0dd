#pragma once

#include "app/Dialogs.h"

#include <QStringList>

#include <deque>
#include <optional>

// A test double for the dialogs: answers come from queues the test fills,
// and every message shown is recorded.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };

    std::deque<std::optional<QString>> fileAnswers; // nothing = the user cancels
    std::deque<Answer> questionAnswers;
    std::vector<Shown> messages;
    std::vector<OpenFileRequest> fileRequests;

    void message(QWidget*, const QString& text, const QString& title, Icon icon) override {
        messages.push_back({text, title, icon});
    }
    Answer question(QWidget*, const QString& text, const QString& title, Icon icon) override {
        messages.push_back({text, title, icon});
        if (questionAnswers.empty())
            return Answer::No;
        Answer answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }
    std::optional<QString> openFile(QWidget*, const OpenFileRequest& request) override {
        fileRequests.push_back(request);
        if (fileAnswers.empty())
            return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    // Installs a fresh double as the program's dialogs and returns it.
    static ScriptedDialogs& install() {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& ref = *dialogs;
        Dialogs::setInstance(std::move(dialogs));
        return ref;
    }
};
