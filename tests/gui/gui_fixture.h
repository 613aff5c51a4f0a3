// A fixture that builds the real interface from quol.gui for every test, with
// the dialogs replaced by a recorder so that no test ever blocks.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "curves/curveview.h"
#include "base/seam.h"

// The widgets of a curve record of the workspace.
curve_view& view_for(const curve& c);
// The markup of each project row of the workspace tree, in order.
std::vector<std::string> workspace_rows();

struct RecordedMessage {
    MessageType type;
    std::string text;
};

class RecordingSeam : public DialogSeam {
public:
    std::vector<RecordedMessage> messages;
    std::vector<std::string> questions;  // "title|text"
    std::deque<Answer> answers;          // given in order; a question with none left fails
    // The questions before a changed project is closed, and their answers
    // given in order (a question with none left fails).
    std::vector<std::string> save_questions;
    std::deque<SaveChoice> save_choices;
    std::function<int(GtkDialog*)> on_modal;
    // Answers to the file choosers, in order: the file and the filter chosen,
    // or nothing for a cancelled chooser. A chooser with none left fails.
    // Every request is kept.
    std::deque<std::optional<FileChoice>> files;
    std::vector<FileRequest> requests;

    void show_message(MessageType type, const std::string& text, GtkWindow*) override {
        messages.push_back({type, text});
    }
    Answer ask(const std::string& title, const std::string& text) override {
        questions.push_back(title + "|" + text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return Answer::none;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    SaveChoice ask_save_changes(const std::string& question) override {
        save_questions.push_back(question);
        if (save_choices.empty()) {
            ADD_FAILURE() << "unexpected question: " << question;
            return SaveChoice::cancel;
        }
        const SaveChoice c = save_choices.front();
        save_choices.pop_front();
        return c;
    }
    std::optional<std::string> choose_file(const FileRequest& request) override {
        std::optional<FileChoice> f = choose_file_and_filter(request);
        if (!f) return std::nullopt;
        return f->path;
    }
    std::optional<FileChoice> choose_file_and_filter(const FileRequest& request) override {
        requests.push_back(request);
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file chooser: " << request.title;
            return std::nullopt;
        }
        std::optional<FileChoice> f = files.front();
        files.pop_front();
        return f;
    }
    int run_modal(GtkDialog* dialog) override {
        if (!on_modal) {
            ADD_FAILURE() << "unexpected modal dialog";
            return GTK_RESPONSE_CANCEL;
        }
        return on_modal(dialog);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const RecordedMessage& m : messages) t.push_back(m.text);
        return t;
    }
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Types `text` into the named entry and presses Enter.
    static void type(const char* entry, const char* text);
    // Types `text` into the named entry and moves the focus away.
    static void type_and_leave(const char* entry, const char* text);
    static void type_and_leave(GtkWidget* entry, const char* text);
    static void choose(const char* combo, int position);
    static void click(const char* button);
    static std::string text_of(const char* entry_or_label);
    static std::string buffer_text(GtkTextBuffer* buffer);
    static bool sensitive(const char* name);
    static void flush_events();

    // A new project, made through the project menu of the menu bar.
    static void new_project();
    // Settings of one species (Si) and a complete experiment, applied; the
    // list named `skip` is left unchosen.
    static void fill_valid_settings(const char* skip = nullptr);

    RecordingSeam seam_;
};
