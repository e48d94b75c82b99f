// The editor's main window: toolbar, 3D view, tool panel with the property and list
// controls, panel scroll bar, status bar and menus; it forwards the view's events to the
// renderer and is the panel the renderer reads.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "editor/CommonDialog.h"
#include "editor/Platform.h"
#include "render/Lumen.h"
#include "render/MainPanel.h"
#include "scene/RecoveryFile.h"
#include "scene/SceneFile.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace orvel {

class CXXX;
class EditHistory;
class frmColor;

class frmMain : public QMainWindow, public LumenEvents {
  Q_OBJECT

 public:
  // The window's dialogs, message boxes, views and end come from `platform`.
  explicit frmMain(Platform& platform = QtPlatform());
  ~frmMain() override;

  // The platform the window and its commands ask.
  Platform& Host() const { return platform_; }

  // --- Controls, by their designer names --------------------------------------------
  QWidget* Client = nullptr;  // the client area every control below sits in

  QToolBar* Toolbar1 = nullptr;  // top, 330 twips high; its buttons are added by the commands

  Lumen* Lumen1 = nullptr;          // the 3D view
  QWidget* Lumen1Widget = nullptr;  // the same view as a widget of the window

  QWidget* Picture2 = nullptr;  // frame-rate box
  QLabel* Label1 = nullptr;     // frame-rate read-out inside Picture2
  QWidget* Picture1 = nullptr;  // decorative only

  QWidget* Pic1 = nullptr;  // the white tool panel
  // Frames of Pic1: "Размеры", "Координаты", "Поворот", "Текст", "Камера",
  // "Выбор обьектов", "Ребра".
  std::array<QGroupBox*, 7> Frames{};
  // Focus highlights behind the frames, hidden at start.
  QWidget* Shape1 = nullptr;
  QWidget* Shape2 = nullptr;
  QWidget* Shape3 = nullptr;
  QWidget* Shape4 = nullptr;
  QWidget* Shape5 = nullptr;
  QWidget* Shape6 = nullptr;
  QWidget* Shape7 = nullptr;

  // "Координаты": position bars and their read-outs.
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* VScroll2 = nullptr;
  QScrollBar* VScroll3 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;

  // "Размеры": size, count and scale bars and their read-outs.
  QScrollBar* HScrollR = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* HScroll2 = nullptr;
  QScrollBar* HScroll9 = nullptr;
  QScrollBar* HScroll3 = nullptr;
  QScrollBar* HScroll4 = nullptr;
  QScrollBar* HScroll5 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label22 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;

  // "Поворот": rotation axis bars, their read-outs and the angle text.
  QScrollBar* VScroll4 = nullptr;
  QScrollBar* VScroll5 = nullptr;
  QScrollBar* VScroll6 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label14 = nullptr;
  QLineEdit* txtAngel = nullptr;  // "Угол"

  // "Текст".
  QLineEdit* txt3dtext = nullptr;  // disabled at start

  // "Камера": eye bars and their read-outs.
  QScrollBar* HScroll6 = nullptr;
  QScrollBar* HScroll7 = nullptr;
  QScrollBar* HScroll8 = nullptr;
  QLabel* Label18 = nullptr;
  QLabel* Label19 = nullptr;
  QLabel* Label20 = nullptr;

  // "Выбор обьектов".
  QComboBox* ComboTupe = nullptr;
  QComboBox* ComboNumber = nullptr;

  // "Ребра".
  QLineEdit* Text1 = nullptr;
  QScrollBar* VScroll7 = nullptr;
  QLineEdit* Text2 = nullptr;
  QScrollBar* VScroll8 = nullptr;

  QScrollBar* ScrlAll = nullptr;        // scrolls the tool panel
  QStatusBar* SBar = nullptr;           // bottom, three panels
  std::array<QLabel*, 3> SBarPanels{};  // panels 1, 2, 3

  CommonDialog CommonDialog1;

  // --- Menus ---------------------------------------------------------------------------
  QMenu* mnuFile = nullptr;  // "Файл"
  QAction* mnuFileNew = nullptr;
  QAction* mnuFileOpen = nullptr;
  QAction* mnuLoadModel = nullptr;
  QAction* mnufileSave = nullptr;
  QAction* mnuFileSaveAs = nullptr;    // "Сохранить как…", Ctrl+Shift+S
  QAction* mnuFExportModel = nullptr;  // "Экспорт модели…": the scene as a mesh file
  QAction* mnuFSaveBMP = nullptr;
  QAction* mnuFExportImage = nullptr;      // "Экспорт изображения…"
  QAction* mnuFExportAnimation = nullptr;  // "Экспорт анимации…"
  QAction* mnusep5 = nullptr;              // hidden
  QAction* mnuScreenSave = nullptr;        // hidden
  QAction* mnufileSep1 = nullptr;
  QAction* mnuFileExit = nullptr;
  QAction* mnuFileSep2 = nullptr;
  QMenu* mnuFileRecent = nullptr;  // "Недавние файлы"

  QMenu* mnuEdit = nullptr;      // "Правка"
  QAction* mnuESolid = nullptr;  // F3, checked
  QAction* mnusep4 = nullptr;
  QAction* mnuEMove = nullptr;  // Del
  QAction* mnuESep5 = nullptr;
  QAction* mnuEUndo = nullptr;  // "Отменить", Ctrl+Z; enabled while there is a step to undo
  QAction* mnuERedo = nullptr;  // "Повторить", Ctrl+Shift+Z and Ctrl+Y

  QMenu* mnuView = nullptr;            // "Просмотр"
  QAction* mnuVИнструменты = nullptr;  // F2, checked
  QAction* mnusep3 = nullptr;
  QMenu* mnuWindowView = nullptr;      // "Вид"
  QAction* mnuVTop = nullptr;          // F5
  QAction* mnuVRight = nullptr;        // F6
  QAction* mnuVFront = nullptr;        // F7
  QAction* mnuVLeft = nullptr;         // F8
  QAction* mnuVBack = nullptr;         // F9
  QAction* mnuVBottom = nullptr;       // F11
  QAction* mnuVPerpsective = nullptr;  // F12
  QAction* mnuVSep2 = nullptr;
  QAction* mnuVGrids = nullptr;  // checked
  QAction* mnuEBackColor = nullptr;

  QMenu* mnuHelp = nullptr;  // "Помощ"
  QAction* mnuHAbout = nullptr;

  // --- Form state ----------------------------------------------------------------------
  int32_t PanelTop = 0;  // the tool panel's base top in twips
  float PrevCamX = 0;
  float PrevCamY = 0;

  // The one Open/Save session of the run (the command-line open and the file commands).
  SceneFileSession SceneFiles;

  // The unsaved scene kept in the user's data folder, and the timer that refreshes it.
  RecoveryFile Recovery;
  QTimer* RecoveryTimer = nullptr;
  static constexpr int kRecoveryIntervalMs = 60000;
  // Writes the scene to the recovery file when it has changes no file holds.
  Status RefreshRecovery();
  // Encodes the scene for a crash write when it changed since the last time.
  void PrepareRecovery();
  // The file a restored scene would save to: Save's target while a file is open.
  std::filesystem::path KeptScenePath() const;
  // That file's stamp as this run last read or wrote it.
  std::optional<FileStamp> KeptStamp() const;
  // The scene is now what a file holds (opened, saved) or new: nothing to recover.
  void SceneIsKept();
  // At start: offers the scene a previous run left in the recovery file.
  void OfferRecovery();

  // The renderer receiving the view's events; set once it exists.
  CXXX* Renderer = nullptr;

  // Undo and redo of the user's edits; it looks at the scene after every frame.
  std::unique_ptr<EditHistory> Edits;

  // The colour dialog behind ShowColorDialog, created on first use and kept for the run.
  frmColor& ColorForm();
  bool ColorFormCreated() const { return color_ != nullptr; }

  // --- Handlers --------------------------------------------------------------------------
  void Form_Resize();
  void mnuFileExit_Click();
  void mnuVИнструменты_Click();
  void ScrlAll_Change();

  // "Вид" items: the preset views zero the camera pan bars first.
  void mnuVTop_Click();
  void mnuVRight_Click();
  void mnuVFront_Click();
  void mnuVLeft_Click();
  void mnuVBack_Click();
  void mnuVBottom_Click();
  void mnuVPerpsective_Click();

  void ComboTupe_GotFocus();
  void ComboTupe_LostFocus();
  void ComboNumber_Click();
  void ComboNumber_LostFocus();
  void txtAngel_Change();
  void txtAngel_LostFocus();
  void VScroll7_Change();
  void VScroll8_Change();
  void HScroll6_Change();
  void HScroll7_Change();
  void HScroll8_Change();

  // Copies the selected object into the panel controls.
  void ShowObjectInPanel();
  // The panel reset that a pick (ShowObjectInPanel) and a create command start with:
  // position bars to the origin, axis bars to 0.01, size and scale bars to 1.00 and
  // enabled, txt3dtext disabled, the angle "0". Only a create enables HScroll9 too.
  enum class PanelReset { ForPick, ForCreate };
  void ResetPanel(PanelReset reset);
  // Shows Shape<n> (1..7) and hides the others, in order Shape1..Shape7.
  void ShowHighlight(int n);
  // Both object lists without a selected item (ComboTupe first).
  void ClearLists();
  // Ends the store hold-back of a kind change; the create commands call it before an add.
  void EndStoreHoldBack() { storeHeldBack_ = false; }

  // Opens a scene file as the Open command does; a failure changes nothing. A file that
  // opens joins the recent files.
  Status OpenSceneFile(const QString& path);
  // The message box of a failed Open, naming the file and the reason.
  void TellOpenFailure(const QString& path, const Status& failure);

  // Selects the object in slot `slot` of kind `kind` exactly as a choice in ComboTupe and
  // then ComboNumber does. False, with nothing changed, for an object the lists do not
  // show (a box, a free slot, a slot after the first free one).
  bool SelectObject(int32_t kind, int32_t slot);

  // The geometry last given to a control in twips (left, top, width, height).
  QRect TwipGeometry(const QWidget* control) const;
  // Text of status bar panel 1..3.
  QString StatusPanelText(int panel) const;
  // The form's outer width and inner height in twips, as the layout uses them.
  int OuterWidthTwips() const;
  int ClientWidthTwips() const;
  int ClientHeightTwips() const;

  // --- What the renderer reads and writes (MainPanel) ----------------------------------
  // The panel interface handed to the renderer; it reads and writes this form's controls.
  MainPanel& Panel();
  int16_t Value(PanelBar bar) const;
  char DecimalSeparator() const;  // the user's regional decimal separator
  bool SolidChecked() const;
  void SetSolidChecked(bool on);
  void SetFpsCaption(const std::string& text);  // Label1, repainted at once
  void SetStatusText(const std::string& text);  // SBar panel 1
  void UnloadMain();                            // closes the window, ending the program
  // A logout or kill: closes the window where nobody can be asked anything.
  void EndBySignal();
  // The folder in $XDG_RUNTIME_DIR that keeps a scene the data folder could not.
  static constexpr const char* kRuntimeRecoveryFolder = "orvel";
  ColorChoice ShowColorDialog();  // frmColor, modal
  bool StoreHeldBack() const { return storeHeldBack_; }

  // --- LumenEvents -----------------------------------------------------------------------
  void Init() override;
  void InitGL() override;
  void Draw() override;
  void KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  // A left click with the camera tool off selects the object drawn under the pointer.
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;

 signals:
  // After every frame the renderer draws (start-up timing uses it).
  void frameDrawn();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Where the own recovery file is (or would be made).
  std::filesystem::path RecoveryPlace() const;
  // At an end signal, when the own recovery file cannot be written: the scene goes to the
  // second places, told on standard error.
  void KeepElsewhere();
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildPanel();
  void ConnectHandlers();
  void InstallFocusHandlers();
  QScrollBar* Bar(PanelBar bar) const;

  // Places a control by twips and remembers the twips.
  void PlaceTwips(QWidget* control, double left, double top, double width, double height);
  void PresetView(int32_t view);
  void CameraBarChange(QScrollBar* bar, float& prev, QLabel* label);
  void ReadOut(QLabel* label, double value);

  class PanelSide;
  // The form's controls as the renderer's panel (frmMain_panelside.cpp).
  std::unique_ptr<MainPanel> MakePanelSide();
  Platform& platform_;
  std::unique_ptr<MainPanel> panel_;
  frmColor* color_ = nullptr;
  std::map<const QWidget*, QRect> twips_;
  std::map<const QObject*, std::function<void()>> focusIn_;
  std::map<const QObject*, std::function<void()>> focusOut_;
  bool storeHeldBack_ = false;
  int32_t panelKind_ = 0;  // the kind of the object the panel shows while storing is held
  bool ending_ = false;
  bool endingBySignal_ = false;
  bool askingToEnd_ = false;
  SceneRecord preparedScene_;
  std::filesystem::path preparedPath_;
  std::optional<FileStamp> preparedStamp_;
  bool preparedValid_ = false;
};

}  // namespace orvel
