// A recording stand-in for the window's message boxes, dialogs and busy pointer.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "ui/UiServices.h"

namespace gf::test {

class FakeServices : public UiServices {
public:
    struct Message {
        MessageRequest request;
        bool ownerVisible;  // whether the window was on screen when it was shown
        int busyDepth;      // busy pointers on at that moment
    };
    struct SaveCall {
        std::string filter, title, initialDir, defaultExt, fileName;
        int32_t filterIndex;
    };
    struct BrowseCall {
        std::string startFolder, title;
        bool newStyle;
        bool ownerVisible;
        int busyDepth;
    };

    std::vector<Message> messages;
    std::vector<SaveCall> saves;
    std::vector<BrowseCall> browses;
    std::deque<std::string> saveAnswers;    // "" (cancel) when empty
    std::deque<std::string> browseAnswers;  // "" (cancel) when empty
    int busyDepth = 0;
    int busySets = 0;
    int maxBusyDepth = 0;
    int pendingEventRuns = 0;
    int busyDepthAtPendingEvents = -1;
    std::function<void()> onMessage;  // runs inside showMessage

    void showMessage(QWidget* owner, const MessageRequest& request) override {
        messages.push_back({request, owner && owner->isVisible(), busyDepth});
        if (onMessage) onMessage();
    }

    std::string askSaveFileName(QWidget*, const std::string& filter, const std::string& title,
                                const std::string& initialDir, const std::string& defaultExt,
                                const std::string& fileName, int32_t& filterIndex) override {
        saves.push_back({filter, title, initialDir, defaultExt, fileName, filterIndex});
        return next(saveAnswers);
    }

    std::string askFolder(const std::string& startFolder, QWidget* owner, const std::string& title,
                          bool newStyle) override {
        browses.push_back({startFolder, title, newStyle, owner && owner->isVisible(), busyDepth});
        return next(browseAnswers);
    }

    void setBusyPointer() override {
        ++busySets;
        if (++busyDepth > maxBusyDepth) maxBusyDepth = busyDepth;
    }
    void restorePointer() override { --busyDepth; }
    void processPendingEvents() override {
        ++pendingEventRuns;
        busyDepthAtPendingEvents = busyDepth;
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : messages) texts.push_back(m.request.text);
        return texts;
    }

private:
    static std::string next(std::deque<std::string>& answers) {
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace gf::test
