// A recording stand-in for the window's message boxes, dialogs and busy pointer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <utility>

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
        std::string selectedFilter;  // the filter shown first, "" for the first
    };
    struct BrowseCall {
        std::string startFolder, title;
        bool allowNewFolders;
        bool ownerVisible;
        int busyDepth;
    };

    std::vector<Message> messages;
    std::vector<SaveCall> saves;
    std::vector<BrowseCall> browses;
    std::deque<std::string> saveAnswers;    // "" (cancel) when empty
    std::deque<std::string> filterAnswers;  // the filter chosen with each save answer; kept when empty
    std::deque<std::string> browseAnswers;  // "" (cancel) when empty
    // Goes up with each set and down with each restore, so a test expects 0 after an action. An
    // extra restore would show as a negative number.
    int busyDepth = 0;
    int busySets = 0;
    int maxBusyDepth = 0;
    int repaintRuns = 0;
    // Stays -1 until the first repaint, which tells "never repainted" from "repainted with the
    // normal pointer".
    int busyDepthAtRepaint = -1;
    std::function<void()> onMessage;  // runs inside showMessage

    // Export All's format question and progress window.
    struct ProgressUpdate {
        size_t done, total;
        std::string fileName;
    };
    std::deque<std::optional<ImageFormat>> formatAnswers;  // bitmaps when empty
    int formatQuestions = 0;
    std::deque<std::optional<SoundFileForm>> soundFormAnswers;  // as stored when empty
    int soundFormQuestions = 0;
    std::vector<std::string> progressTitles;  // one per window shown
    std::vector<ProgressUpdate> progressUpdates;
    int openProgressWindows = 0;
    size_t cancelAfter = SIZE_MAX;  // Cancel is pressed once this many files are reported done
    std::vector<std::pair<uint64_t, uint64_t>> secondsUpdates;  // within a file: seconds done, of total
    uint64_t cancelAfterSeconds = UINT64_MAX;  // Cancel is pressed once this many seconds are reported
    std::function<void()> onProgressUpdate;  // runs inside each update of the progress window

    std::optional<ImageFormat> askImageFormat(QWidget*) override {
        ++formatQuestions;
        // An empty queue is not a cancel. To cancel, a test queues std::nullopt, which is returned
        // as it stands.
        if (formatAnswers.empty()) return ImageFormat::Bmp;
        const std::optional<ImageFormat> answer = formatAnswers.front();
        formatAnswers.pop_front();
        return answer;
    }

    std::optional<SoundFileForm> askSoundFileForm(QWidget*) override {
        ++soundFormQuestions;
        if (soundFormAnswers.empty()) return SoundFileForm::Stored;
        const std::optional<SoundFileForm> answer = soundFormAnswers.front();
        soundFormAnswers.pop_front();
        return answer;
    }

    std::unique_ptr<ProgressWindow> showProgress(QWidget*, const std::string& title, size_t) override {
        progressTitles.push_back(title);
        // The window keeps a reference to this fake and changes its counters until destroyed, so
        // the fake must outlive it.
        return std::make_unique<RecordingProgress>(*this);
    }

    // Replace Codes dialogs asked for, and the choices to give (cancel when none are left).
    std::vector<ReplaceCodesRequest> replaceRequests;
    std::deque<std::optional<ReplaceCodesChoice>> replaceAnswers;
    std::optional<ReplaceCodesChoice> askReplaceCodes(QWidget*, const ReplaceCodesRequest& request) override {
        replaceRequests.push_back(request);
        if (replaceAnswers.empty()) return std::nullopt;
        const std::optional<ReplaceCodesChoice> answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }

    // Yes/No questions asked, and the answers to give (No when none are left).
    std::vector<MessageRequest> questions;
    std::deque<bool> questionAnswers;
    bool askYesNo(QWidget*, const MessageRequest& request) override {
        questions.push_back(request);
        if (questionAnswers.empty()) return false;
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }

    // Files to open asked for, and the paths to answer ("" cancels; cancel when none are left).
    struct OpenCall {
        std::string filter, title, initialDir;
    };
    std::vector<OpenCall> opens;
    std::deque<std::string> openAnswers;
    std::string askOpenFileName(QWidget*, const std::string& filter, const std::string& title,
                                const std::string& initialDir) override {
        opens.push_back({filter, title, initialDir});
        return next(openAnswers);
    }

    // The questions of edits not saved, and their answers (Cancel when none are left).
    std::vector<MessageRequest> unsavedQuestions;
    std::deque<UnsavedChoice> unsavedAnswers;
    UnsavedChoice askUnsavedEdits(QWidget*, const MessageRequest& request) override {
        unsavedQuestions.push_back(request);
        if (unsavedAnswers.empty()) return UnsavedChoice::Cancel;
        const UnsavedChoice answer = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return answer;
    }

    // Pictures shown to accept, and the answers (refused when none are left).
    std::vector<PictureRequest> pictures;
    std::deque<bool> pictureAnswers;
    bool askAcceptPicture(QWidget*, const PictureRequest& request) override {
        pictures.push_back(request);
        if (pictureAnswers.empty()) return false;
        const bool answer = pictureAnswers.front();
        pictureAnswers.pop_front();
        return answer;
    }

    // Lines of text and choices asked for, and what to answer (cancel when none are left).
    std::vector<TextRequest> texts;
    std::deque<std::optional<std::string>> textAnswers;
    std::optional<std::string> askText(QWidget*, const TextRequest& request) override {
        texts.push_back(request);
        if (textAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }
    std::vector<ChoiceRequest> choices;
    std::deque<std::optional<int>> choiceAnswers;
    std::optional<int> askChoice(QWidget*, const ChoiceRequest& request) override {
        choices.push_back(request);
        if (choiceAnswers.empty()) return std::nullopt;
        const std::optional<int> answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }

    // Code images asked for, and the answers to give (cancelled when none are left).
    std::vector<CodeImageRequest> codeImageRequests;
    std::deque<std::optional<CodeImage>> codeImageAnswers;
    std::optional<CodeImage> askCodeImage(QWidget*, const CodeImageRequest& request) override {
        codeImageRequests.push_back(request);
        if (codeImageAnswers.empty()) return std::nullopt;
        const std::optional<CodeImage> answer = codeImageAnswers.front();
        codeImageAnswers.pop_front();
        return answer;
    }

    // Ends of the program asked for (a close while the worker is stuck); the process goes on.
    int endProcessCalls = 0;
    std::function<void()> onEndProcess;  // runs inside endProcess
    void endProcess() override {
        ++endProcessCalls;
        if (onEndProcess) onEndProcess();
    }

    void showMessage(QWidget* owner, const MessageRequest& request) override {
        // Recorded before the callback runs, so onMessage already finds this message in the list.
        // Without an owner, ownerVisible is false.
        messages.push_back({request, owner && owner->isVisible(), busyDepth});
        if (onMessage) onMessage();
    }

    std::string askSaveFileName(QWidget*, const std::string& filter, const std::string& title,
                                const std::string& initialDir, const std::string& defaultExt,
                                const std::string& fileName, std::string& selectedFilter) override {
        // Recorded before selectedFilter is overwritten below, so the entry holds the filter
        // offered and not the one chosen.
        saves.push_back({filter, title, initialDir, defaultExt, fileName, selectedFilter});
        if (!filterAnswers.empty()) {
            // Passed back through the reference parameter. A filter answer is used up even when
            // the save itself is then cancelled.
            selectedFilter = filterAnswers.front();
            filterAnswers.pop_front();
        }
        return next(saveAnswers);
    }

    std::string askFolder(const std::string& startFolder, QWidget* owner, const std::string& title,
                          bool allowNewFolders) override {
        browses.push_back({startFolder, title, allowNewFolders, owner && owner->isVisible(), busyDepth});
        return next(browseAnswers);
    }

    void setBusyPointer() override {
        ++busySets;
        // Keeps the deepest nesting seen: two sets before a restore leave 2 here even after
        // busyDepth is back at 0.
        if (++busyDepth > maxBusyDepth) maxBusyDepth = busyDepth;
    }
    void restorePointer() override { --busyDepth; }
    void letWindowRepaint() override {
        ++repaintRuns;
        busyDepthAtRepaint = busyDepth;
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : messages) texts.push_back(m.request.text);
        return texts;
    }

private:
    class RecordingProgress : public ProgressWindow {
    public:
        explicit RecordingProgress(FakeServices& fake) : fake_(fake) { ++fake_.openProgressWindows; }
        ~RecordingProgress() override { --fake_.openProgressWindows; }
        bool update(size_t done, size_t total, const std::string& fileName) override {
            fake_.progressUpdates.push_back({done, total, fileName});
            if (fake_.onProgressUpdate) fake_.onProgressUpdate();
            return done < fake_.cancelAfter;
        }
        bool updateSeconds(uint64_t done, uint64_t total) override {
            fake_.secondsUpdates.push_back({done, total});
            if (fake_.onProgressUpdate) fake_.onProgressUpdate();
            return done < fake_.cancelAfterSeconds;
        }

    private:
        FakeServices& fake_;
    };

    static std::string next(std::deque<std::string>& answers) {
        if (answers.empty()) return {};
        // Copied before pop_front(), which destroys the element front() refers to.
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace gf::test
