#include "ui/main/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "bank/extra_settings_store.h"
#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "platform/launcher.h"
#include "platform/topmost.h"
#include "search/search_dispatch.h"
#include "ui/chinese_fonts.h"
#include "ui/dialogs/form2.h"
#include "ui/dialogs/form3.h"
#include "ui/dialogs/form4.h"
#include "ui/dialogs/form5.h"
#include "ui/extra_settings_saving.h"
#include "ui/fitted_font.h"
#include "ui/main/link_label.h"
#include "ui/main/result_list_model.h"
#include "ui/message_sink.h"
#include "ui/placed.h"
#include "ui/program_file.h"
#include "ui/status_label.h"
#include "ui/twips.h"
#include "web/web_addresses.h"
#include "web/web_search.h"

namespace vorn {
namespace {

constexpr int kTimerIntervalMs = 30;
constexpr qreal kFormFontPoints = 9;
constexpr qreal kListFontPoints = 9.75;
constexpr qreal kStatusFontPoints = 8.5;
// How long start-up waits for the window manager to put the loading text on screen.
constexpr int kExposeWaitMs = 500;
// How long the compact toggle waits for the window manager to take the frame away or give it back.
constexpr int kFrameWaitMs = 500;
constexpr int kWaitStepMs = 10;
constexpr int kFrameWatchMs = 100;

QListView* MakeList(QWidget* parent, const char* name, const TwipRect& place) {
    auto* list = Placed(new QListView(parent), name, place);
    // Uniform sizes let a list of every question paint in milliseconds.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long rows are cut at the edge; the selected question is shown whole in Label1.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    list->setFont(SongTiFont(kListFontPoints));
    return list;
}

}  // namespace

// The dialogs are modeless and one of a kind: asking again brings the open one to the front.
template <typename Dialog, typename... Needs>
Dialog* Form1::ShowOnce(QPointer<Dialog>& dialog, Needs&&... needs) {
    if (dialog.isNull()) {
        dialog = new Dialog(*this, std::forward<Needs>(needs)...);
        // Queued: the dialog's pointer here is cleared only once it is gone.
        connect(dialog, &QObject::destroyed, this, &Form1::EndIfLastWindow, Qt::QueuedConnection);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

Form1::Form1(std::unique_ptr<KeyState> keys, std::unique_ptr<KeySynth> synth,
             std::unique_ptr<MessageSink> messages, QString programFolder, QWidget* parent)
    : QMainWindow(parent),
      keys_(std::move(keys)),
      synth_(std::move(synth)),
      messages_(std::move(messages)),
      launcher_(CreateLauncher()),
      programFolder_(std::move(programFolder)),
      index_(std::make_unique<BankIndex>(bank_)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvane题目查询器V1.55 - vorn 项目出品"));
    setWindowIcon(QIcon(QStringLiteral(":/vorn.svg")));
    setFont(SongTiFont(kFormFontPoints));
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    ResizeToDesign();
    Timer1->start();
    // The window manager may put its frame around the window some time after it is shown, and
    // nothing tells the window when: look for it now and then, as the outer size counts it.
    auto* frameWatch = new QTimer(this);
    frameWatch->setInterval(kFrameWatchMs);
    connect(frameWatch, &QTimer::timeout, this, &Form1::LayOutForNewFrame);
    frameWatch->start();
}

// The lists read the bank and the result lists, which go with this object: the controls go first.
Form1::~Form1() {
    delete takeCentralWidget();
    // Screen reading may still be indexing the bank on a thread of its own: it ends first.
    delete screenReading_;
}

void Form1::CreateControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // Every layout places these again; until then they stand where the full layout puts them.
    const MainLayout design = Layout({}, false, 0);

    Text1 = Placed(new QLineEdit(client), "Text1", design.Text1);
    Text1->setToolTip(QStringLiteral("关键字长度大于3个字符，拼音查询长度大于7个字符(可以自定义)"));
    Text1->installEventFilter(this);
    Command3 =
        Placed(new QPushButton(QStringLiteral("百度查找"), client), "Command3", design.Command3);
    Command1 =
        Placed(new QPushButton(QStringLiteral("简略模式"), client), "Command1", design.Command1);
    Command1->setToolTip(QStringLiteral("将窗口缩减到最精简"));

    List1 = MakeList(client, "List1", design.List1);
    List1->setToolTip(QStringLiteral("题目窗口，点击某题目会在右边列表显示对应答案"));
    List2 = MakeList(client, "List2", design.List2);
    List2->setToolTip(QStringLiteral("答案窗口"));
    List3 = MakeList(client, "List3", {7680, 480, 735, 1320});
    List3->hide();
    using Column = ResultListModel::Column;
    questionModel_ = new ResultListModel(bank_, Column::Questions, state_.lists.List1, this);
    answerModel_ = new ResultListModel(bank_, Column::Answers, state_.lists.List2, this);
    initialsModel_ = new ResultListModel(bank_, Column::Initials, state_.lists.List3, this);
    List1->setModel(questionModel_);
    List2->setModel(answerModel_);
    List3->setModel(initialsModel_);

    Frame1 = Placed(new QGroupBox(QStringLiteral("功能选择"), client), "Frame1", design.Frame1);
    Option1 = Placed(new QRadioButton(QStringLiteral("关键字选择"), Frame1), "Option1",
                     {80, 240, 1215, 255});
    Option1->setToolTip(QStringLiteral("截取题目中的关键字查询"));
    Option2 = Placed(new QRadioButton(QStringLiteral("拼音查询"), Frame1), "Option2",
                     {80, 480, 1095, 255});
    Option2->setToolTip(QStringLiteral("输入题目中的数字和汉字拼音的首字母查询"));
    // A one-pixel line from 45 to 1250 at 775, in a frame three pixels high around it.
    Line1 = Placed(new QFrame(Frame1), "Line1", {45, 775 - kTwipsPerPixel, 1205, 45});
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    QPalette linePalette = Line1->palette();
    linePalette.setColor(QPalette::WindowText, linePalette.color(QPalette::Mid));
    Line1->setPalette(linePalette);
    Check3 =
        Placed(new QCheckBox(QStringLiteral("多关键词"), Frame1), "Check3", {80, 840, 1095, 255});
    Check2 =
        Placed(new QCheckBox(QStringLiteral("键盘监控"), Frame1), "Check2", {80, 1080, 1095, 255});
    Check1 =
        Placed(new QCheckBox(QStringLiteral("前端显示"), Frame1), "Check1", {80, 1320, 1095, 255});
    Check1->setToolTip(QStringLiteral("让窗口永远显示在游戏前端"));

    // Label3 is a bordered frame behind Label1; Label4 sits on top of both.
    Label3 = Placed(new QLabel(client), "Label3", design.Label3);
    Label3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1 = Placed(new StatusLabel(client), "Label1", design.Label1);
    // Two lines of the window's font and the status text's parentheses need a pixel more than
    // the box has: a little smaller, both lines show whole.
    Label1->setFont(SongTiFont(kStatusFontPoints));
    Label4 = Placed(new QLabel(QStringLiteral("鼠标停在各区域会有说明"), client), "Label4",
                    design.Label4);
    // The box is lower than the CJK fonts' line: set on the bottom, the line's spacing above
    // the characters is what falls outside, and the characters and descenders all show.
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Opaque, so a long question's second line does not run into the answer.
    Label4->setAutoFillBackground(true);

    Label9 = Placed(new QLabel(QStringLiteral("Pelmora相关链接"), client), "Label9", design.Label9);
    FitFontToWidth(*Label9);
    Label2 = Placed(new LinkLabel(QStringLiteral("地图NPC"), client), "Label2", design.Label2);
    Label5 = Placed(new LinkLabel(QStringLiteral("任务列表"), client), "Label5", design.Label5);
    Label6 = Placed(new LinkLabel(QStringLiteral("职业心得"), client), "Label6", design.Label6);
    Label7 = Placed(new LinkLabel(QStringLiteral("玩家交流"), client), "Label7", design.Label7);
    Label8 = Placed(new LinkLabel(QStringLiteral("火爆论坛"), client), "Label8", design.Label8);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);
}

void Form1::CreateMenus() {
    others = menuBar()->addMenu(QStringLiteral("功能(&F)"));
    others->setObjectName(QStringLiteral("others"));
    addnew = others->addAction(QStringLiteral("添加新题目"));
    addnew->setObjectName(QStringLiteral("addnew"));
    getin = others->addAction(QStringLiteral("导入题目"));
    getin->setObjectName(QStringLiteral("getin"));
    settings = others->addAction(QStringLiteral("设置"));
    settings->setObjectName(QStringLiteral("settings"));
    screenReading_ = new ScreenReading(*this, *messages_,
                                       ProgramFile(programFolder_, kExtraSettingsFileName), this);
    for (QAction* action : screenReading_->Actions()) others->addAction(action);
    readings = others->addAction(QStringLiteral("多音字匹配"));
    readings->setObjectName(QStringLiteral("readings"));
    readings->setCheckable(true);
    readings->setToolTip(
        QStringLiteral("拼音查询时多音字的每个读音都可以匹配，取消则只按题库中的拼音匹配"));
    others->setToolTipsVisible(true);
    others->addSeparator()->setObjectName(QStringLiteral("blank"));
    exitprog = others->addAction(QStringLiteral("退出  Alt+F4"));
    exitprog->setObjectName(QStringLiteral("exitprog"));
    helps = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    helps->setObjectName(QStringLiteral("helps"));
    aboutme = helps->addAction(QStringLiteral("关于…"));
    aboutme->setObjectName(QStringLiteral("aboutme"));
}

void Form1::ConnectHandlers() {
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.queryBox = text.toStdString();
        Dispatch();
    });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SelectMode(false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SelectMode(true);
    });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) { state_.MultipleKeywords = on; });
    connect(Check2, &QCheckBox::toggled, this, &Form1::OnCheck2Toggled);
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (windowHandle() == nullptr) create();
        SetTopmost(windowHandle(), on);
        SyncWindowFlags();
    });
    connect(Command1, &QPushButton::clicked, this, &Form1::ToggleCompactMode);
    connect(Command3, &QPushButton::clicked, this,
            [this] { OpenAddress(SearchAddress(Text1->text().toStdString())); });
    const std::pair<LinkLabel*, std::string> pages[] = {
        {Label2, std::string(kGameZoneAddress) + "/map/map.html"},
        {Label5, std::string(kGameZoneAddress) + "/renwu/renwu.html"},
        {Label6, std::string(kGameZoneAddress) + "/jingyan/jingyan.shtml"},
        {Label7, std::string(kGameZoneAddress) + "/jiaoliu/jiaoliu.shtml"},
        {Label8, std::string(kForumAddress) + "/list.php?id=1262&sid=1263"},
    };
    for (const auto& [link, address] : pages) {
        connect(link, &LinkLabel::clicked, this, [this, page = address] { OpenAddress(page); });
    }
    // A row becoming selected is the lists' click: by mouse, by the arrow keys, or by the other
    // list. A row that only becomes current is none: the list makes its first row current when
    // it gets the focus back, and that must not replace the question shown.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty()) OnList1Click(selected.indexes().first().row());
            });
    connect(List2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty()) OnList2Click(selected.indexes().first().row());
            });
    connect(settings, &QAction::triggered, this, [this] {
        // Unique: the settings dialog is the same one each time it is asked for again.
        connect(ShowOnce(form4_, *messages_, ProgramFile(programFolder_, kSettingsFileName)),
                &Form4::SettingsSaved, this, &Form1::ReloadSettings, Qt::UniqueConnection);
    });
    connect(readings, &QAction::triggered, this, &Form1::OnReadingsTriggered);
    connect(aboutme, &QAction::triggered, this, [this] { ShowOnce(form3_); });
    connect(addnew, &QAction::triggered, this,
            [this] { ShowOnce(form2_, *messages_, ProgramFile(programFolder_, kBankFileName)); });
    connect(getin, &QAction::triggered, this, [this] { ShowOnce(form5_, *messages_); });
    connect(exitprog, &QAction::triggered, this, [this] {
        // Ending the program is no time to tell the player about the next start.
        if (!form2_.isNull()) form2_->CloseForExit();
        exiting_ = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    connect(Timer1, &QTimer::timeout, this, [this] { MonitorTick(*keys_, *synth_, *this); });
}

void Form1::Startup() {
    compactMode_ = false;
    if (Option1->isChecked()) {
        SelectMode(false);
    } else {
        Option1->setChecked(true);
    }
    Check2->setEnabled(false);
    Label1->setText(QString::fromUtf8(kLoadingText));
    ShowNow();

    std::string status;
    LoadData(ProgramFile(programFolder_, kBankFileName), bank_, status);
    index_ = BuildBankIndex(bank_, status);
    Label1->setText(QString::fromStdString(status));
    ReloadSettings();
    const ExtraSettings extra =
        LoadExtraSettings(ProgramFile(programFolder_, kExtraSettingsFileName));
    state_.AllReadings = extra.AllReadings == 1;
    readings->setChecked(state_.AllReadings);
    screenReading_->Restore(extra);
}

// Loading a large bank keeps the event loop away for a while: the loading text must already be
// on screen, so wait until the window system shows the window and paint it there and then.
void Form1::ShowNow() {
    show();
    for (int waited = 0; waited < kExposeWaitMs; waited += kWaitStepMs) {
        QCoreApplication::processEvents();
        if (windowHandle() != nullptr && windowHandle()->isExposed()) break;
        QThread::msleep(kWaitStepMs);
    }
    // Only a window on screen has the window manager's frame around it, and the frame counts
    // towards the minimum outer size: lay out from the design size again now that it is known.
    ResizeToDesign();
    repaint();
}

// The design's client area of 8385 x 2790 twips below the menus; the layout enlarges it.
void Form1::ResizeToDesign() {
    resize(TwipsToPixels(8385), TwipsToPixels(2790) + menuBar()->sizeHint().height());
    ApplyLayout();
}

void Form1::ApplySettings(const Settings& settings) {
    settings_ = settings;
    state_.settings = settings;
    QFont questionFont = List1->font();
    questionFont.setPointSize(settings.QuestionFontSize);
    List1->setFont(questionFont);
    QFont answerFont = List2->font();
    answerFont.setPointSize(settings.AnswerFontSize);
    List2->setFont(answerFont);
    ApplyLayout();
}

void Form1::ReloadSettings() {
    ApplySettings(LoadSettings(ProgramFile(programFolder_, kSettingsFileName)));
}

// The rule changes what matches: the rows on display were found by the other one, so search
// afresh rather than narrow them.
void Form1::OnReadingsTriggered(bool checked) {
    state_.AllReadings = checked;
    ChangeExtraSettings(ProgramFile(programFolder_, kExtraSettingsFileName), *messages_,
                        [checked](ExtraSettings& extra) { extra.AllReadings = checked ? 1 : 0; });
    vorn::ClearLists(state_.lists);
    Dispatch();
}

void Form1::SetLauncher(std::unique_ptr<Launcher> launcher) { launcher_ = std::move(launcher); }

// The program goes on without the page; the player only needs to know why nothing opened.
void Form1::OpenAddress(const std::string& address) {
    if (launcher_->OpenAddress(address)) return;
    messages_->Show(MessageIcon::Exclamation, QStringLiteral("错误"),
                    QStringLiteral("无法打开浏览器，请检查系统是否设置了默认浏览器。"));
}

bool Form1::MonitorTicked() const { return Check2->isChecked(); }

// The query box's text as the searches last read it: Text1 copies every change into it.
std::string Form1::QueryText() const { return state_.queryBox; }

void Form1::SetQueryText(const std::string& utf8) { Text1->setText(QString::fromStdString(utf8)); }

void Form1::EmptyVisibleLists() {
    state_.lists.List1.clear();
    state_.lists.List2.clear();
    RefreshLists();
}

void Form1::ClearLists() {
    vorn::ClearLists(state_.lists);
    RefreshLists();
}

void Form1::Dispatch() {
    SearchDispatch(*index_, state_);
    RefreshLists();
}

// Fills the lists as a search would and selects the first row as a click would; the query box
// is left as the player typed it.
void Form1::ShowReadQuestions(const std::vector<RowNumber>& rows, const QString& note) {
    state_.lists.List1 = rows;
    state_.lists.List2 = rows;
    state_.lists.List3.clear();
    RefreshLists();
    Label1->setToolTip(note);
    if (rows.empty()) {
        Label4->setText(QString());
        Label1->setText(note);
        return;
    }
    List1->setCurrentIndex(questionModel_->index(0));
}

void Form1::RefreshLists() {
    questionModel_->Refresh();
    answerModel_->Refresh();
    // List3 is never shown; its model reads the list as it is whenever asked, so only a shown
    // view needs telling, and a hidden one is spared the work.
    if (List3->isVisible()) initialsModel_->Refresh();
}

// The program ends when its last window is closed. The dialogs stay when the main window is
// closed before them, each with its own closing behaviour, and the last of them ends it.
void Form1::closeEvent(QCloseEvent* event) {
    if (exiting_ || !DialogOpen()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Nobody sees the query box any more: keys typed in the game must not land there.
    Check2->setChecked(false);
    hide();
    event->ignore();
}

bool Form1::DialogOpen() const {
    const QWidget* dialogs[] = {form2_.data(), form3_.data(), form4_.data(), form5_.data()};
    return std::any_of(std::begin(dialogs), std::end(dialogs), [](const QWidget* dialog) {
        return dialog != nullptr && dialog->isVisible();
    });
}

void Form1::EndIfLastWindow() {
    if (!isVisible() && !DialogOpen()) QCoreApplication::quit();
}

void Form1::LayOutForNewFrame() {
    if (compactMode_) return;
    const QMargins seen = SeenFrame();
    if (!seen.isNull() && seen != knownFrame_) ApplyLayout();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyLayout();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text1) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && settings_.EnterClears == 1) {
                Text1->setText(QString());
                EmptyVisibleLists();
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // Clicking into the query box ends keyboard monitoring.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Check2->setChecked(false);
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Text1->setText(QString());
                ClearLists();
            }
            break;
        default:
            break;
    }
    // The query box still gets every event: Enter, clicks and double clicks included.
    return false;
}

void Form1::SelectMode(bool pinyinMode) {
    Command3->setEnabled(!pinyinMode);
    EmptyVisibleLists();
    Text1->setText(QString());
    state_.PinyinMode = pinyinMode;
    Check2->setChecked(false);
    Check2->setEnabled(pinyinMode);
}

// Keys are collected only while monitoring is on: otherwise every key typed anywhere would
// pile up for the next tick to wade through.
void Form1::OnCheck2Toggled(bool ticked) {
    if (!ticked) {
        keys_->StopListening();
        return;
    }
    keys_->Listen();
    if (toldMonitorUnavailable_) return;
    const std::string reason = MonitorUnavailable(*keys_, *synth_);
    if (reason.empty()) return;
    toldMonitorUnavailable_ = true;
    messages_->Show(MessageIcon::Information, QStringLiteral("提示"),
                    QString::fromStdString(reason));
}

void Form1::OnList1Click(int row) {
    Label1->setText(QString());
    List2->setCurrentIndex(answerModel_->index(row));
    Label4->setText(QStringLiteral("答案：") + answerModel_->RowText(row));
    Label1->setText(questionModel_->RowText(row));
}

// Selects the question row, whose own handler then shows both texts; a row that is selected
// already raises nothing, so the two handlers never call each other without end.
void Form1::OnList2Click(int row) { List1->setCurrentIndex(questionModel_->index(row)); }

void Form1::ToggleCompactMode() {
    compactMode_ = !compactMode_;
    Command1->setText(compactMode_ ? QStringLiteral("完整模式") : QStringLiteral("简略模式"));
    if (windowHandle() == nullptr) create();
    // setWindowFlag would hide the shown window; the window handle changes it in place.
    const Qt::WindowFlags flags = windowHandle()->flags();
    windowHandle()->setFlags(compactMode_ ? flags | Qt::FramelessWindowHint
                                          : flags & ~Qt::FramelessWindowHint);
    SyncWindowFlags();
    others->menuAction()->setVisible(!compactMode_);
    helps->menuAction()->setVisible(!compactMode_);
    menuBar()->setVisible(!compactMode_);
    for (QLabel* label : {Label1, Label3, Label4}) label->setVisible(!compactMode_);
    if (!compactMode_) {
        const std::initializer_list<QWidget*> linkRow = {Label2, Label5, Label6,
                                                         Label7, Label8, Label9};
        for (QWidget* link : linkRow) link->show();
    }
    if (Sizable()) {
        AwaitFrameChange();
        SetOuterSize({kMinimumWidth, compactMode_ ? kCompactMinimumHeight : kFullMinimumHeight});
    }
    ApplyLayout();
}

void Form1::SyncWindowFlags() { overrideWindowFlags(windowHandle()->flags()); }

QMargins Form1::SeenFrame() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins Form1::FrameMargins() {
    // Without a border the outer size is the client size, whatever the window manager has not
    // caught up with yet; a frame given back shows up late, so the last one seen stands in.
    if (compactMode_) return {};
    const QMargins seen = SeenFrame();
    if (!seen.isNull()) knownFrame_ = seen;
    return knownFrame_;
}

// The window manager takes the frame away or gives it back in its own time, and first reports
// the window at its old size: a size set before then is lost to the layout of that report.
// Where nothing has ever drawn a frame there is nothing to wait for.
void Form1::AwaitFrameChange() {
    if (knownFrame_.isNull()) return;
    for (int waited = 0; waited < kFrameWaitMs && SeenFrame().isNull() != compactMode_;
         waited += kWaitStepMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kWaitStepMs);
    }
}

TwipSize Form1::OuterSize() {
    const QMargins frame = FrameMargins();
    return {PixelsToTwips(width() + frame.left() + frame.right()),
            PixelsToTwips(height() + frame.top() + frame.bottom())};
}

void Form1::SetOuterSize(TwipSize outer) {
    const QMargins frame = FrameMargins();
    resize(TwipsToPixels(outer.width) - frame.left() - frame.right(),
           TwipsToPixels(outer.height) - frame.top() - frame.bottom());
}

// A minimised, maximised or full-screen window keeps the size the window manager gave it.
bool Form1::Sizable() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void Form1::ApplyLayout() {
    const TwipSize outer = OuterSize();
    MainLayout layout = Layout(outer, compactMode_, settings_.AnswerLeft);
    if (Sizable() && !(layout.outer == outer)) {
        SetOuterSize(layout.outer);
        // The size may take effect at once, with no resize event to follow: lay out what it is.
        layout = Layout(OuterSize(), compactMode_, settings_.AnswerLeft);
    }
    const std::pair<QWidget*, const TwipRect&> places[] = {
        {Text1, layout.Text1},   {Command3, layout.Command3}, {Command1, layout.Command1},
        {List1, layout.List1},   {List2, layout.List2},       {Frame1, layout.Frame1},
        {Label1, layout.Label1}, {Label3, layout.Label3},     {Label4, layout.Label4},
        {Label9, layout.Label9}, {Label2, layout.Label2},     {Label5, layout.Label5},
        {Label6, layout.Label6}, {Label7, layout.Label7},     {Label8, layout.Label8},
    };
    for (const auto& [widget, place] : places) widget->setGeometry(TwipRectToPixels(place));
}

}  // namespace vorn
