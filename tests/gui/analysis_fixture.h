// A fixture for the analysis chain driven through the real interface built
// from quol.gui: the file choosers are answered from a queue, messages are
// recorded, and no dialog ever blocks.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/seam.h"

class FileAnsweringSeam final : public DialogSeam {
public:
    struct Message {
        MessageType type;
        std::string text;
    };
    std::vector<Message> messages;
    std::deque<std::optional<std::string>> files;  // answers to the file choosers, in order
    std::vector<FileRequest> requests;

    void show_message(MessageType type, const std::string& text, GtkWindow*) override {
        messages.push_back({type, text});
    }
    Answer ask(const std::string&, const std::string& text) override {
        ADD_FAILURE() << "unexpected question: " << text;
        return Answer::none;
    }
    std::optional<std::string> choose_file(const FileRequest& request) override {
        requests.push_back(request);
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file chooser: " << request.title;
            return std::nullopt;
        }
        std::optional<std::string> f = files.front();
        files.pop_front();
        return f;
    }
    int run_modal(GtkDialog*) override {
        ADD_FAILURE() << "unexpected modal dialog";
        return GTK_RESPONSE_CANCEL;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Message& m : messages) t.push_back(m.text);
        return t;
    }
};

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static void flush_events();
    static void type(const char* entry, const char* text);
    static void choose(const char* combo, int position);
    static void set_toggle(const char* name, bool on);
    // Presses and releases a button, as a click does.
    static void press(const char* button);
    static bool sensitive(const char* name);
    static bool active_toggle(const char* name);
    static std::string label(const char* name);    // the label's text as set (markup kept)
    static std::string view_text(const char* name);  // text of a text view
    static std::string entry_text(const char* name);

    // A new project through the project menu, its settings typed into the
    // settings dialog (silicon, a synchrotron experiment in reflection with a
    // thick sample, Compton scattering left out) and applied.
    static void new_applied_project();
    // Loads `path` through the file button of a slot, the chooser answered.
    void load(const char* button, const std::string& path);
    // Writes a file in the test's own folder and returns its path.
    std::string write_file(const std::string& name, const std::string& content) const;

protected:
    FileAnsweringSeam seam_;
    std::ostringstream trace_;
    std::string folder_;
};
