// What the core asks of the user: message boxes and Yes/No questions.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace duello {

inline constexpr const char* kAppTitle = "DUELLO";

class Ui {
public:
    virtual ~Ui() = default;
    /// An OK box. Texts are Windows-1252; CR separates lines.
    virtual void Message(const std::string& text, const std::string& title = kAppTitle) = 0;
    /// A Yes/No box; true for Yes.
    virtual bool Ask(const std::string& text, const std::string& title) = 0;
};

/// Records every message and question; answers questions from a queue (Yes when it is empty).
class ScriptedUi : public Ui {
public:
    struct Entry {
        std::string text;
        std::string title;
        bool question = false;
        bool operator==(const Entry&) const = default;
    };

    void Message(const std::string& text, const std::string& title = kAppTitle) override {
        log.push_back({text, title, false});
    }
    bool Ask(const std::string& text, const std::string& title) override {
        log.push_back({text, title, true});
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }

    /// Texts of the messages (not the questions), in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (!e.question) out.push_back(e.text);
        return out;
    }
    /// Texts of the questions, in order.
    std::vector<std::string> Questions() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.question) out.push_back(e.text);
        return out;
    }

    std::vector<Entry> log;
    std::deque<bool> answers;
};

}  // namespace duello
