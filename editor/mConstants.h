// The editor's start procedure and the program-wide references: the view control and
// the one renderer.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "editor/frmMain.h"
#include "editor/frmSplash.h"
#include "render/CXXX.h"

namespace orvel {

class Lumen;

namespace mConstants {

// The view control reference (the main window's Lumen1) and the one renderer.
inline Lumen* View = nullptr;
inline std::unique_ptr<CXXX> Renderer;
inline std::unique_ptr<frmMain> MainForm;
inline std::unique_ptr<frmSplash> Splash;

// The platform the main window is made with (Main sets it).
inline Platform* Host = nullptr;
// When the program's process started running main(), for the start-up timing.
inline std::chrono::steady_clock::time_point ProcessStart = std::chrono::steady_clock::now();

// With ORVEL_BENCH_TRACE=1, writes "trace-ms <ms since start> <what>" to standard error:
// where the start-up time goes.
void Trace(const char* what);

// Scene file named on the command line, opened once the main window shows.
inline QString CommandLineFile;

// The entry point: shows the splash modeless and returns. `args` is the command line
// after the program name; a first argument names a scene file to open. The main window
// is made with `platform`.
void Main(const QStringList& args = {}, Platform& platform = QtPlatform());

// Sets the splash's stage text.
void SetLoadText(const QString& text);

// The five start-up stages, run by the splash timer.
void RunStartStages();

// Called when the splash unloads: shows the main window maximised and opens the scene
// file of the command line, if any.
void ShowMain();

// Releases the renderer and the forms (after the event loop has ended).
void Shutdown();

}  // namespace mConstants
}  // namespace orvel
