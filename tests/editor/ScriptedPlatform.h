// The editor's platform for tests: file and colour dialogs answered from a script, message
// boxes, pointer changes and the program's end recorded, views from the test (a recording
// view) or the real GL view widget.
#pragma once

#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "editor/Platform.h"

namespace orvel::testing {

class ScriptedPlatform : public Platform {
 public:
  // File dialogs: each question is recorded; the answer comes from `onOpen`/`onSave` when
  // set, else from `openAnswer`/`saveAnswer` (empty: the user cancels).
  std::vector<FileRequest> opens, saves;
  QString openAnswer, saveAnswer;
  std::function<std::optional<QString>(const FileRequest&)> onOpen, onSave;

  // The colour dialog: `colourAnswer`, or cancelled when empty.
  std::vector<int32_t> colourStarts;
  std::optional<int32_t> colourAnswer;

  // Message boxes, each recorded; a Yes/No box takes the next of `answers` (No when none).
  std::vector<MessageRequest> boxes;
  std::deque<BoxAnswer> answers;
  std::function<void(const MessageRequest&)> onBox;

  std::vector<bool> pointer;  // each SetBusyPointer call
  int quits = 0;
  // The program's folder; the test program's own folder unless a test sets one.
  std::filesystem::path programFolder;
  // The user's data folder; empty (no recovery file) unless a test sets one.
  std::filesystem::path dataFolder;

  // Views handed out per role; a role without one gets the real GL view widget.
  Lumen* mainView = nullptr;
  Lumen* aboutView = nullptr;

  std::optional<QString> ChooseOpenFile(const FileRequest& r) override {
    opens.push_back(r);
    if (onOpen) return onOpen(r);
    if (openAnswer.isEmpty()) return std::nullopt;
    return openAnswer;
  }
  std::optional<QString> ChooseSaveFile(const FileRequest& r) override {
    saves.push_back(r);
    if (onSave) return onSave(r);
    if (saveAnswer.isEmpty()) return std::nullopt;
    return saveAnswer;
  }
  std::optional<int32_t> ChooseColor(QWidget*, int32_t start) override {
    colourStarts.push_back(start);
    return colourAnswer;
  }
  BoxAnswer MessageBox(const MessageRequest& r) override {
    boxes.push_back(r);
    if (onBox) onBox(r);
    if (r.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    if (answers.empty()) return BoxAnswer::No;
    const BoxAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void SetBusyPointer(bool busy) override { pointer.push_back(busy); }
  std::filesystem::path ProgramFolder() override {
    return programFolder.empty() ? QtPlatform().ProgramFolder() : programFolder;
  }
  std::filesystem::path DataFolder() override { return dataFolder; }
  void Quit() override { ++quits; }
  ViewControl MakeView(QWidget* parent, ViewRole role) override {
    Lumen* given = role == ViewRole::Main ? mainView : aboutView;
    if (!given) return QtPlatform().MakeView(parent, role);
    return ViewControl{new QWidget(parent), given};
  }
};

}  // namespace orvel::testing
