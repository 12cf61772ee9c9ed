/*
 * Edits and runs a multi-area calibration. A table holds one row per area, with frame edges in
 * columns 1-4 and display edges in columns 5-8. The same rows are drawn as resizable widgets on a
 * canvas. Cell edits and widget drags both write the table, and the table is then applied to
 * layout and areaRecords through applyLayoutTexts, which drives the widget geometry and the area
 * coordinates. Runs and direction re-downloads use the lazily created settings window for
 * validation, error figures and the block download. Each area's capture is kept in areaCaptures,
 * so a new direction can be refitted and downloaded without touching the screen again.
 */
#include "calibration/subw_multicalibrate.h"
#include "ui_subw_multicalibrate.h"

#include "calibration/calibrationrecord.h"
#include "calibration/layoutfile.h"
#include "calibration/multiareablock.h"
#include "calibration/subdialog_orientation.h"
#include "calibration/subw_calibrate.h"
#include "calibration/subw_calibrateconf.h"
#include "link/usbcomm.h"
#include "widgets/nwidgetresize.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "windowkit/windowtimer.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegExpValidator>
#include <QTimerEvent>

// Read by eventFilter: only the first Resize event that reaches the filter is swallowed. It is
// file-wide and never set back, so every later window of this class passes all its resizes.
bool firstResizePending = true;

namespace {
// One name column, then four frame coordinates and four display coordinates.
const int tableColumns = 9;
const int nameColumnWidth = 50;
const int valueColumnWidth = 85;
// An accepted cell edit is applied from this timer rather than inside setModelData, so the table
// is rewritten only after the delegate's call has returned.
const int commitDelayMs = 2;

// The settings window's direction, read each time it is needed.
short displayDirection(const subw_calibrateConf &settings)
{
    // The combo's index is the direction value that rotatePoints and setMultiAreaBlock take.
    return short(settings.comboBox_displayDir->currentIndex());
}

// Frame-area widgets stand for table columns 1-4, display-area widgets for 5-8.
int firstColumnOf(bool displayArea)
{
    // Edge i of an area (x0, y0, x1, y1 for i = 0..3) is in column firstColumnOf(kind) + i; for
    // example, display y1 is in column 8.
    return displayArea ? 5 : 1;
}
} // namespace

// Cells are centred, frame columns are dark red and display columns blue, matching the picture
// titles. Roles not listed here return nothing. QStandardItem keeps a single value for DisplayRole
// and EditRole, so values written with EditRole still show.
QVariant MyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::DisplayRole:
        return QStandardItemModel::data(index, Qt::DisplayRole);
    case Qt::ForegroundRole:
        if (index.column() >= 1 && index.column() <= 4)
            return QColor(Qt::darkRed);
        if (index.column() >= 5)
            return QColor(Qt::blue);
        return QVariant();
    default:
        return QVariant();
    }
}

// Without an editor, the area names in column 0 cannot be edited.
QWidget *ReadOnlyDelegate::createEditor(QWidget *, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    return nullptr;
}

// The delegate owns its commit timer; the window is only referred to.
NItemDelegate::NItemDelegate(subw_multiCalibrate *window, QObject *parent)
    : QItemDelegate(parent), commitTimer(std::make_unique<WindowTimer>()), m_window(window)
{
}

void NItemDelegate::timerEvent(QTimerEvent *event)
{
    // Only the commit timer triggers the edit; dataChanged stops it, so each edit is applied once.
    if (event->timerId() == commitTimer->timerId())
        dataChanged();
    else
        QItemDelegate::timerEvent(event);
}

QWidget *NItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    // Accepts digits with at most one decimal part: "12" and "12.5" pass, while "-3", ".5" and
    // "12." do not.
    editor->setValidator(
        new QRegExpValidator(QRegExp("^[0-9]+([.]{1}[0-9]+){0,1}$"), editor));
    editor->setText(index.data(Qt::DisplayRole).toString());
    return editor;
}

void NItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void NItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void NItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // An editor closed with its text unchanged does nothing, so merely opening a cell causes no
    // re-layout.
    if (!line || line->text() == index.data(Qt::DisplayRole).toString())
        return;
    model->setData(index, line->text(), Qt::EditRole);
    // The edited cell is stored as (row, column) in the QPoint's x and y for dataChanged to read.
    m_window->editedIndex = QPoint(index.row(), index.column());
    // setModelData is const, but the timer needs a QObject to post to, hence the const_cast.
    commitTimer->start(commitDelayMs, const_cast<NItemDelegate *>(this));
}

void NItemDelegate::dataChanged()
{
    const int row = m_window->editedIndex.x();
    const int column = m_window->editedIndex.y();
    // Rows beyond the widget arrays are ignored. Column 0 counts with the frame widgets, although
    // this delegate is only installed on columns 1-8.
    if (row >= 0 && row < maxAreaCount) {
        QWidget *area = column <= 4 ? static_cast<QWidget *>(m_window->frameAreaWidgets[row])
                                    : static_cast<QWidget *>(m_window->displayAreaWidgets[row]);
        // The whole table is re-read, not just the edited cell; the edited widget is raised
        // afterwards so it stays on top.
        m_window->applyAreaTable(area);
        area->raise();
    }
    commitTimer->stop();
}

subw_multiCalibrate::subw_multiCalibrate(QWidget *parent)
    : QDialog(parent), ui(new Ui::subw_multiCalibrate)
{
    LanguageScope language;
    ui->setupUi(this);
    // The window opens maximized with maximize and close buttons, so the canvas starts at the full
    // screen size.
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    QHeaderView *horizontal = ui->tableView_grid->horizontalHeader();
    QHeaderView *vertical = ui->tableView_grid->verticalHeader();
    horizontal->setObjectName("hHeader");
    vertical->setObjectName("vHeader");
    ui->tableView_grid->setStyleSheet(
        "QHeaderView#vHeader::section{width:1px;}"
        "QHeaderView#hHeader::section{border:0px solid #f6f7fa;border-radius:0px;"
        "border-color:gray;}");
    // Only the header font's family changes; its size is kept.
    QFont headerFont = horizontal->font();
    headerFont.setFamily("Microsoft YaHei");
    horizontal->setFont(headerFont);

    // The colour and geometry set here are a starting point only: placeAreaWidgets sets the real
    // geometry from the layout.
    const auto fill = [](QWidget *area, const QColor &colour, int x) {
        QPalette palette = area->palette();
        palette.setColor(QPalette::Window, colour);
        area->setPalette(palette);
        area->setAutoFillBackground(true);
        area->setGeometry(x, 0, 300, 100);
    };
    // All maxAreaCount display and frame widgets are created here, once. Layouts only show and
    // hide them, and index r always matches table row r.
    for (int r = 0; r < maxAreaCount; ++r) {
        auto *display = new NWidgetImage(ui->widget_main);
        fill(display, QColor(0xa0, 0xa0, 0xa4), 0);
        auto *frame = new NWidgetTouch(ui->widget_main);
        fill(frame, Qt::cyan, 400);
        displayAreaWidgets[r] = display;
        frameAreaWidgets[r] = frame;
        for (NWidgetResize *area : {static_cast<NWidgetResize *>(display),
                                    static_cast<NWidgetResize *>(frame)}) {
            area->show();
            connect(area, &NWidgetResize::onResized, this, &subw_multiCalibrate::onAreaResized);
            connect(area, &NWidgetResize::onMouseRelease, this,
                    &subw_multiCalibrate::onAreaMouseRelease);
        }
    }
    // These two readouts appear only while an edge is dragged (onAreaResized) and are hidden again
    // on mouse release.
    ui->TextOutA->hide();
    ui->TextOutB->hide();
    // The window filters its own events so that eventFilter can swallow its first resize.
    installEventFilter(this);
}

subw_multiCalibrate::~subw_multiCalibrate()
{
    // The view is detached from the model before the members that own the model are destroyed.
    ui->tableView_grid->setModel(nullptr);
}

void subw_multiCalibrate::retranslateCaptions(const LanguageScope &language)
{
    // The seven fields are not translated texts of the form: they keep what they hold.
    ui->retranslateUi(this);
    // retranslateUi resets the header captions along with the form, so the table headers are set
    // again afterwards.
    setHeaders(language);
}

void subw_multiCalibrate::setHeaders(const LanguageScope &)
{
    // Before the first show there is no model, and the headers wait for newAreaModel.
    if (!m_model)
        return;
    const QStringList headers = {tr(" No."),       tr("Frame x0"),   tr("Frame y0"),
                                 tr("Frame x1"),   tr("Frame y1"),   tr("Display x0"),
                                 tr("Display y0"), tr("Display x1"), tr("Display y1")};
    for (int column = 0; column < tableColumns; ++column)
        m_model->setHeaderData(column, Qt::Horizontal, headers[column], Qt::EditRole);
}

QString subw_multiCalibrate::cellText(int row, int column) const
{
    // A row the table does not hold reads as an empty cell.
    return m_model ? m_model->index(row, column).data(Qt::DisplayRole).toString() : QString();
}

LayoutTexts subw_multiCalibrate::currentTexts() const
{
    LayoutTexts texts;
    // The field order is fixed by LayoutTexts.fields: frame x/y, display x/y, display offsets,
    // then the area count last.
    texts.fields = {ui->lineEdit_1_frameX->text(),  ui->lineEdit_2_frameY->text(),
                    ui->lineEdit_3_displayX->text(), ui->lineEdit_4_displayY->text(),
                    ui->lineEdit_7_dispOffX->text(), ui->lineEdit_8_dispOffY->text(),
                    ui->lineEdit_5_areas->text()};
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        AreaCells cells;
        // Column 0 (the name) is skipped, so each row's cells hold the eight coordinates in table
        // order.
        for (int column = 0; column < 8; ++column)
            cells[column] = cellText(row, column + 1);
        texts.rows.append(cells);
    }
    return texts;
}

void subw_multiCalibrate::showTexts(const LayoutTexts &texts)
{
    QLineEdit *const fields[LayoutFieldCount] = {
        ui->lineEdit_1_frameX,  ui->lineEdit_2_frameY,  ui->lineEdit_3_displayX,
        ui->lineEdit_4_displayY, ui->lineEdit_7_dispOffX, ui->lineEdit_8_dispOffY,
        ui->lineEdit_5_areas};
    // The fields are written even when there is no model yet; only the rows need one.
    for (int field = 0; field < LayoutFieldCount; ++field)
        fields[field]->setText(texts.fields[field]);
    if (!m_model)
        return;
    // Rows beyond the table's current row count are dropped; setAreaRow is what adds rows.
    for (int row = 0; row < texts.rows.size() && row < m_model->rowCount(); ++row) {
        for (int column = 0; column < 8; ++column)
            m_model->setItem(row, column + 1, new QStandardItem(texts.rows[row][column]));
    }
}

void subw_multiCalibrate::setAreaRow(int row, const AreaCells &cells)
{
    // Precondition: m_model exists and `cells` holds eight texts, so the row fills all
    // tableColumns. A row index past the end is appended at the end, not at `row`.
    QList<QStandardItem *> items{new QStandardItem(areaName(row))};
    for (const QString &cell : cells)
        items.append(new QStandardItem(cell));
    if (row < m_model->rowCount()) {
        for (int column = 0; column < tableColumns; ++column)
            m_model->setItem(row, column, items[column]);
    } else {
        m_model->appendRow(items);
    }
}

void subw_multiCalibrate::newAreaModel(const LanguageScope &language)
{
    // Called on every show, so each show starts from an empty table with its own model and
    // delegates.
    auto model = std::make_unique<MyModel>(0, tableColumns);
    auto names = std::make_unique<ReadOnlyDelegate>();
    auto numbers = std::make_unique<NItemDelegate>(this, nullptr);
    ui->tableView_grid->setModel(model.get());
    ui->tableView_grid->setItemDelegateForColumn(0, names.get());
    // Column 0 gets the read-only delegate; columns 1-8 share one numeric delegate.
    for (int column = 1; column < tableColumns; ++column)
        ui->tableView_grid->setItemDelegateForColumn(column, numbers.get());
    // The view holds the new ones now; the old ones can go.
    m_model = std::move(model);
    m_nameDelegate = std::move(names);
    m_numberDelegate = std::move(numbers);
    setHeaders(language);
    // The name column is narrow and each coordinate column has the same width.
    ui->tableView_grid->setColumnWidth(0, nameColumnWidth);
    for (int column = 1; column < tableColumns; ++column)
        ui->tableView_grid->setColumnWidth(column, valueColumnWidth);
}

void subw_multiCalibrate::refuseTooManyAreas(const LanguageScope &)
{
    // The box has no parent, and the caller stops before anything is redrawn.
    noticeBox(nullptr, tr("too many areas!") + "\n");
}

// Many actions end by clicking this button, making it the single path from texts to layout,
// widgets and area coordinates. The texts are shown back as applyLayoutTexts leaves them.
void subw_multiCalibrate::on_pushButton_refresh_clicked()
{
    LanguageScope language;
    LayoutTexts texts = currentTexts();
    if (!applyLayoutTexts(texts, layout, areaRecords)) {
        refuseTooManyAreas(language);
        return;
    }
    showTexts(texts);
    showAreaWidgets();
    updateAreaCoordinates();
}

// Works like the refresh button, but only `area` is raised, so the widget just edited stays on top
// of the others.
void subw_multiCalibrate::applyAreaTable(QWidget *area)
{
    LanguageScope language;
    LayoutTexts texts = currentTexts();
    if (!applyLayoutTexts(texts, layout, areaRecords)) {
        refuseTooManyAreas(language);
        return;
    }
    showTexts(texts);
    layoutAreaWidgets(area);
    updateAreaCoordinates();
}

// Recomputes the records' coordinates for the current calibrationArea size; :: selects the free
// function of the same name.
void subw_multiCalibrate::updateAreaCoordinates()
{
    ::updateAreaCoordinates(layout, areaRecords, calibrationArea.width, calibrationArea.height);
}

void subw_multiCalibrate::layoutAreaWidgets(QWidget *area)
{
    placeAreaWidgets(area);
}

void subw_multiCalibrate::showAreaWidgets()
{
    placeAreaWidgets(nullptr);
}

void subw_multiCalibrate::placeAreaWidgets(QWidget *raisedOnly)
{
    // The scale depends on both the layout and the canvas size, so a window resize or a new layout
    // changes every geometry.
    scale = canvasScale(layout, ui->widget_main->width(), ui->widget_main->height());
    // Everything is hidden first, so areas removed from the layout disappear.
    for (int r = 0; r < maxAreaCount; ++r) {
        frameAreaWidgets[r]->hide();
        displayAreaWidgets[r]->hide();
    }
    // A layout with more areas than there are widgets shows nothing at all.
    if (layout.areas > maxAreaCount)
        return;
    for (int r = 0; r < layout.areas; ++r) {
        frameAreaWidgets[r]->setGeometry(frameAreaGeometry(scale, areaRecords[r]));
        frameAreaWidgets[r]->show();
    }
    for (int r = 0; r < layout.areas; ++r) {
        displayAreaWidgets[r]->setGeometry(displayAreaGeometry(scale, areaRecords[r]));
        displayAreaWidgets[r]->show();
    }
    // Frames are raised first and then displays, so with no single widget to raise, the display
    // areas end up above the frame areas.
    if (raisedOnly) {
        raisedOnly->raise();
        raisedOnly->update();
    } else {
        // Display areas above frame areas.
        for (int r = 0; r < layout.areas; ++r) {
            frameAreaWidgets[r]->raise();
            frameAreaWidgets[r]->update();
        }
        for (int r = 0; r < layout.areas; ++r) {
            displayAreaWidgets[r]->raise();
            displayAreaWidgets[r]->update();
        }
    }
    drawAreaLabels();
}

void subw_multiCalibrate::drawAreaLabels()
{
    LanguageScope language;
    // Captions are retranslated on every layout, so labels and headers follow the current
    // language.
    retranslateCaptions(language);
    for (int r = 0; r < maxAreaCount; ++r) {
        // isVisibleTo(this) judges visibility relative to this dialog, so pictures are painted
        // even while the dialog itself is hidden.
        if (displayAreaWidgets[r]->isVisibleTo(this))
            paintAreaPicture(r, true);
        if (frameAreaWidgets[r]->isVisibleTo(this))
            paintAreaPicture(r, false);
    }
}

void subw_multiCalibrate::paintAreaPicture(int row, bool displayArea)
{
    NWidgetResize *area = displayArea ? static_cast<NWidgetResize *>(displayAreaWidgets[row])
                                      : static_cast<NWidgetResize *>(frameAreaWidgets[row]);
    const int c0 = firstColumnOf(displayArea);
    float edges[4];
    // The numbers come from the table row, not from the widget's geometry, so the picture shows
    // the values that were entered.
    for (int i = 0; i < 4; ++i)
        edges[i] = layoutNumber(cellText(row, c0 + i));
    const int w = area->width();
    const int h = area->height();
    // qMax avoids an empty pixmap when a widget has zero width or height.
    auto picture = std::make_unique<QPixmap>(qMax(w, 1), qMax(h, 1));
    {
        QPainter painter(picture.get());
        const QColor edge = displayArea ? QColor(Qt::blue) : QColor(Qt::red);
        const QColor title = displayArea ? QColor(Qt::blue) : QColor(Qt::darkRed);
        painter.setPen(QPen(edge, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(displayArea ? QColor(Qt::cyan) : QColor(0xa0, 0xa0, 0xa4));
        // The frame is drawn 2 px smaller than the widget so its right and bottom border lines
        // fall inside.
        painter.drawRect(0, 0, w - 2, h - 2);
        QFont font("Microsoft YaHei", 11);
        painter.setFont(font);
        painter.setPen(title);
        const QString name = displayArea ? QString("A%1: ").arg(row + 1) + tr("Screen")
                                         : QString("A%1:").arg(row + 1) + tr("Touch Frame");
        painter.drawText(w / 2 - 33, h / 2 - 15, name);
        // The size line is x1 minus x0 by y1 minus y0. For example, edges 0, 0, 300.5, 200 give
        // "300.5x200.0".
        painter.drawText(w / 2 - 33, h / 2,
                         QString::asprintf("%0.1fx%0.1f", double(edges[2] - edges[0]),
                                           double(edges[3] - edges[1])));
        font.setPointSize(8);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const auto value = [&](int i) { return QString::asprintf("%0.1f", double(edges[i])); };
        // x0 goes by the left border, x1 by the right, y0 at the top and y1 at the bottom.
        painter.drawText(5, h / 2 - 25, value(0));
        painter.drawText(w - 40, h / 2 + 30, value(2));
        painter.drawText(w / 2 - 33, 15, value(1));
        painter.drawText(w / 2 - 33, h - 20, value(3));
    }
    // The widget gets the new picture's pointer before the old one is released by the move into
    // the per-row slot.
    area->picture = picture.get();
    (displayArea ? m_displayPictures : m_framePictures)[row] = std::move(picture);
    area->update();
}

// The row and kind of one of the area widgets; -1 for any other widget.
static int areaRowOf(const subw_multiCalibrate &window, QWidget *area, bool &displayArea)
{
    // The display widget is checked first, and displayArea reports which of the two matched.
    for (int r = 0; r < maxAreaCount; ++r) {
        if (area == window.displayAreaWidgets[r] || area == window.frameAreaWidgets[r]) {
            displayArea = area == window.displayAreaWidgets[r];
            return r;
        }
    }
    return -1;
}

void subw_multiCalibrate::onAreaResized(QWidget *area)
{
    bool displayArea = false;
    const int row = areaRowOf(*this, area, displayArea);
    if (row < 0)
        return;
    const int grip = static_cast<NWidgetResize *>(area)->gripCode;
    // A grip inside the widget moves it, so all four edges are written. An edge or corner grip
    // writes only the cells that areaDragEdit returns, and can show the position readouts.
    if (grip == gripInside) {
        updateAreaFromWidget(area);
    } else {
        const AreaDragEdit edit = areaDragEdit(scale, displayArea, area->geometry(), grip);
        const int c0 = firstColumnOf(displayArea);
        for (const AreaDragEdit::Cell &cell : edit.cells)
            m_model->setData(m_model->index(row, c0 + cell.offset), cell.text, Qt::EditRole);
        if (edit.showBoxX) {
            ui->TextOutA->setText(edit.boxXText);
            ui->TextOutA->move(edit.boxXPosition);
            ui->TextOutA->show();
            ui->TextOutA->raise();
        }
        if (edit.showBoxY) {
            ui->TextOutB->setText(edit.boxYText);
            ui->TextOutB->move(edit.boxYPosition);
            ui->TextOutB->show();
            ui->TextOutB->raise();
        }
    }
    // Only the table changes during a drag. The layout is applied once on release, because
    // placeAreaWidgets would reset the geometry of the widget under the mouse.
    pendingApply = true;
}

void subw_multiCalibrate::updateAreaFromWidget(QWidget *area)
{
    bool displayArea = false;
    const int row = areaRowOf(*this, area, displayArea);
    if (row < 0 || !m_model)
        return;
    // The whole rectangle is written as for a move, and no readouts are shown.
    const AreaDragEdit edit = areaDragEdit(scale, displayArea, area->geometry(), gripInside);
    const int c0 = firstColumnOf(displayArea);
    for (const AreaDragEdit::Cell &cell : edit.cells)
        m_model->setData(m_model->index(row, c0 + cell.offset), cell.text, Qt::EditRole);
}

void subw_multiCalibrate::onAreaMouseRelease(QWidget *area)
{
    ui->TextOutA->hide();
    ui->TextOutB->hide();
    // A click with no move or resize leaves the layout as it is.
    if (!pendingApply)
        return;
    applyAreaTable(area);
    pendingApply = false;
    area->raise();
}

void subw_multiCalibrate::on_pushButton_add_clicked()
{
    // An area is added only below maxAreaCount; refresh runs either way.
    if (m_model && m_model->rowCount() < maxAreaCount)
        setAreaRow(m_model->rowCount(), addedAreaCells());
    ui->pushButton_refresh->click();
}

void subw_multiCalibrate::on_pushButton_remove_clicked()
{
    if (!m_model)
        return;
    const int current = ui->tableView_grid->currentIndex().row();
    if (m_model->rowCount() > 0 && current >= 0 && current < m_model->rowCount())
        m_model->removeRow(current);
    // After a removal the rows are renamed from the top, so the names stay consecutive.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->setData(m_model->index(row, 0), areaName(row), Qt::EditRole);
    ui->pushButton_refresh->click();
}

void subw_multiCalibrate::on_pushButton_grid_clicked()
{
    LayoutTexts texts = currentTexts();
    // autoArrangeAreas rewrites the records and texts; refresh then applies the texts so layout
    // and widgets agree.
    autoArrangeAreas(layout, texts, areaRecords);
    showTexts(texts);
    ui->pushButton_refresh->click();
}

// Only hides the widgets: the next refresh, layout or resize shows them again.
void subw_multiCalibrate::on_pushButton_hide_clicked()
{
    for (int r = 0; r < maxAreaCount; ++r) {
        if (displayAreaWidgets[r]->isVisible())
            displayAreaWidgets[r]->hide();
        if (frameAreaWidgets[r]->isVisible())
            frameAreaWidgets[r]->hide();
    }
}

void subw_multiCalibrate::on_tableView_grid_clicked(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= maxAreaCount)
        return;
    // A click on the name column raises the frame widget.
    if (index.column() <= 4)
        frameAreaWidgets[index.row()]->raise();
    else
        displayAreaWidgets[index.row()]->raise();
}

void subw_multiCalibrate::on_pushButton_export_clicked()
{
    LanguageScope language;
    retranslateCaptions(language);
    makeLayoutFolder();
    const QString name = saveFileDialog(this, QStringLiteral("save as"), layoutFolder(),
                                        tr("配置文件") + "(*.txt)");
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // The export holds the seven fields and every table row as the table currently shows them,
    // whether or not they have been applied.
    if (writeLayoutFile(name, currentTexts()))
        noticeBox(this, QStringLiteral("export：\n") + name);
    else
        noticeBox(this, tr("无法创建文件！") + noticeBlanks);
}

void subw_multiCalibrate::on_pushButton_import_clicked()
{
    LanguageScope language;
    retranslateCaptions(language);
    const QString name = openFileDialog(this, QStringLiteral("open"), layoutFolder(),
                                        tr("配置文件") + " text (*.txt)");
    if (name.isEmpty())
        return;
    const LayoutFileRead read = readLayoutFile(name);
    // Only a successful read continues; each failure shows its own box and leaves the table
    // untouched.
    switch (read.status) {
    case LayoutFileStatus::Unreadable:
        noticeBox(this, tr("无法读取文件！") + noticeBlanks);
        return;
    case LayoutFileStatus::NotALayout:
        noticeBox(this, tr("文件中没有区域布局！") + noticeBlanks);
        return;
    case LayoutFileStatus::TooManyAreas:
        refuseTooManyAreas(language);
        return;
    case LayoutFileStatus::Read:
        break;
    }
    // m_model exists once the window has been shown, because showEvent creates it. The table is
    // rebuilt from the file's rows before its fields are shown and applied.
    m_model->removeRows(0, m_model->rowCount());
    for (int row = 0; row < read.texts.rows.size(); ++row)
        setAreaRow(row, read.texts.rows[row]);
    showTexts(read.texts);
    ui->pushButton_refresh->click();
    noticeBox(this, QStringLiteral("配置及参数导入成功"));
}

void subw_multiCalibrate::on_buttonBox_accepted() {}

subw_calibrateConf &subw_multiCalibrate::settingsWindow()
{
    // Created on first use and kept. It is parented to the top of this window's parent chain, or
    // to nothing when this window has no parent.
    if (!calibrateConfWindow) {
        // The main window is the root of every window's parent chain.
        QWidget *root = this;
        while (root->parentWidget())
            root = root->parentWidget();
        calibrateConfWindow = new subw_calibrateConf(root == this ? nullptr : root);
    }
    // Its screen size is set when it is shown; the areas are laid out on that screen.
    subw_calibrateConf &settings = *calibrateConfWindow;
    // Until the settings window has been shown its screen size is zero, so it is taken here from
    // the screen that window is on.
    if (settings.screenWidth <= 0 || settings.screenHeight <= 0) {
        const QRect screen = screenRect(screenNumberOf(&settings));
        settings.screenWidth = screen.width();
        settings.screenHeight = screen.height();
    }
    return settings;
}

void subw_multiCalibrate::on_pushButton_start_clicked()
{
    // validateAreaWindow fills calibrationArea, and the refresh that follows computes the area
    // coordinates from that size.
    if (!settingsWindow().validateAreaWindow())
        return;
    ui->pushButton_refresh->click();
    runMultiCalibration(&layout);
}

subw_multiCalibrate::AreaFits subw_multiCalibrate::fitAreas(subw_calibrateConf &settings,
                                                             const MultiAreaLayout &areaLayout,
                                                             CalibrationBlock &block, bool run,
                                                             QString &report,
                                                             const LanguageScope &)
{
    const short direction = displayDirection(settings);
    // The count is clamped to 0..maxAreaCount, so a bad layout cannot index past the arrays.
    const int areas = qBound(0, int(areaLayout.areas), maxAreaCount);
    for (int i = 0; i < areas; ++i) {
        // Validation refills calibrationArea on each pass, so it must come before this area's
        // rectangle is set; a refusal ends everything without a report.
        if (!settings.validateAreaWindow())
            return AreaFits::Ended;
        const AreaRectInt &pixels = areaRecords[size_t(i)].screenPixels;
        // The area's screen pixels shifted by the screen origin. For example, pixels {100, 50,
        // 500, 350} with origin (1920, 0) give x 2020, y 50, width 400, height 300.
        calibrationArea = {pixels[0] + calibrationScreenOrigin.x,
                           pixels[1] + calibrationScreenOrigin.y, pixels[2] - pixels[0],
                           pixels[3] - pixels[1]};
        if (run) {
            if (!calibrateWindow)
                calibrateWindow = new subw_calibrate(this);
            calibrateWindow->runFullScreen(screenRect(screenNumberOf(&settings)));
            // The capture is stored before rotatePoints changes it, so a later direction change
            // rotates the unrotated points.
            areaCaptures[size_t(i)] = calibrationCapture;
        } else {
            calibrationCapture = areaCaptures[size_t(i)];
        }
        // An incomplete capture stops the download, but the report of the areas already fitted is
        // still shown.
        if (!calibrationCapture.complete())
            return AreaFits::Stopped;
        settings.rotatePoints(calibrationCapture, direction);
        Coefficients k = block.k[size_t(i)].K;
        if (!fitAffine(k, calibrationCapture)) {
            noticeBox(nullptr, run ? tr("校准失败！") : tr("CalibrationFalied"));
            return AreaFits::Stopped;
        }
        // The coefficients are written into the block only after a successful fit.
        block.k[size_t(i)].K = k;
        const float errorPixels = settings.averageErrorPixels(k);
        const float errorMm = settings.errorPixelsToMm(errorPixels);
        // Areas are numbered from 0 here, while the pictures label them from A1.
        report += QStringLiteral("\n") + tr("区域") + QStringLiteral("%1: ").arg(i) +
                  tr("平均误差:") +
                  (run ? QStringLiteral("%1") : QStringLiteral(" %1"))
                      .arg(double(errorPixels), 0, 'g', 5) +
                  tr("像素") + QStringLiteral(" / %1mm\n").arg(double(errorMm), 0, 'g', 6);
        if (largeCalibrationError(errorMm))
            report += tr("误差较大！建议重新校准！");
    }
    return AreaFits::Done;
}

bool subw_multiCalibrate::downloadAreaBlock(subw_calibrateConf &settings,
                                            const MultiAreaLayout &areaLayout,
                                            CalibrationBlock &block, bool run,
                                            const LanguageScope &language)
{
    const short direction = displayDirection(settings);
    // The returned touch range is shown before anything is sent, whether or not the link is
    // connected.
    const QString range =
        setMultiAreaBlock(block, settings.areaCorners, areaLayout, areaRecords, direction);
    noticeBox(this, tr("触摸坐标范围：") + range);
    // Only a run makes stored captures available; after that, a direction change can refit.
    if (run)
        capturesStored = true;
    if (!HIDSendThread || !HIDSendThread->connected) {
        // Without a link the block still becomes the settings window's record, so a later download
        // or export uses it; false also suppresses the report.
        settings.calibrationBlock = block;
        noticeBox(this, tr("设备未连接"));
        return false;
    }
    // The settings window's download path: scratch image, refusal while the link is busy.
    if (settings.sendCalibrationBlock(language, this, block, true) ==
        subw_calibrateConf::BlockSend::Busy)
        noticeBox(this, settings.busyNote(language));
    return true;
}

bool subw_multiCalibrate::refuseWithoutAreas(const MultiAreaLayout &areaLayout,
                                             const LanguageScope &)
{
    // A block of no areas would replace the frame's calibration by nothing.
    if (areaLayout.areas > 0)
        return false;
    noticeBox(this, tr("没有校准区域！") + noticeBlanks);
    return true;
}

void subw_multiCalibrate::runMultiCalibration(MultiAreaLayout *areaLayout)
{
    LanguageScope language;
    if (refuseWithoutAreas(*areaLayout, language))
        return;
    subw_calibrateConf &settings = settingsWindow();
    if (!settings.deviceAllowsCalibration(language, this, true))
        return;
    // This fills the capture's point counts and target margins before the first area is captured.
    settings.validateTargetMargins(language);
    calibrateAreas(settings, *areaLayout, true, language);
}

void subw_multiCalibrate::on_pushButton_changeOrientation_clicked()
{
    // Refused before the direction is asked for, as the run refuses before its first step.
    if (refuseWithoutAreas(layout, LanguageScope()))
        return;
    subw_calibrateConf &settings = settingsWindow();
    if (!orientationDialog)
        orientationDialog = new subDialog_orientation(this);
    // The dialog is modal, and the direction is read from the settings window's combo later, in
    // fitAreas and downloadAreaBlock.
    orientationDialog->exec();
    LanguageScope language;
    retranslateCaptions(language);
    // Refitting needs the captures stored by an earlier successful run download.
    if (!capturesStored) {
        noticeBox(this, tr("无校准数据，请先校准！") + noticeBlanks);
        return;
    }
    if (!settings.deviceAllowsCalibration(language, this, true))
        return;
    calibrateAreas(settings, layout, false, language);
}

void subw_multiCalibrate::calibrateAreas(subw_calibrateConf &settings,
                                         const MultiAreaLayout &areaLayout, bool run,
                                         const LanguageScope &language)
{
    QString report;
    // The work is done on a copy of the settings window's block, so areas that are not refitted
    // keep their coefficients until a download replaces the record.
    CalibrationBlock block = settings.calibrationBlock;
    const AreaFits fits = fitAreas(settings, areaLayout, block, run, report, language);
    if (fits == AreaFits::Ended)
        return;
    // Stopped skips the download but still shows the report; a failed download hides it.
    if (fits == AreaFits::Done && !downloadAreaBlock(settings, areaLayout, block, run, language))
        return;
    if (!report.isEmpty())
        noticeBox(this, report);
}

bool subw_multiCalibrate::eventFilter(QObject *watched, QEvent *event)
{
    // Returns true to swallow the event, so the window's first resize never reaches resizeEvent.
    if (watched == this && event->type() == QEvent::Resize && firstResizePending) {
        firstResizePending = false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void subw_multiCalibrate::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Each resize recomputes the scale and lays all the widgets out again.
    showAreaWidgets();
}

void subw_multiCalibrate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnMainScreen(this);
    LanguageScope language;
    retranslateCaptions(language);
    // Each show discards earlier edits: a new model is filled from the default texts and applied
    // through refresh.
    LayoutTexts texts = defaultLayoutTexts();
    ui->pushButton_export->setFocus();
    settingsWindow();
    newAreaModel(language);
    for (int row = 0; row < texts.rows.size(); ++row)
        setAreaRow(row, texts.rows[row]);
    showTexts(texts);
    ui->pushButton_refresh->click();
}

void subw_multiCalibrate::hideEvent(QHideEvent *event)
{
    // The link's report is stopped whenever the window hides.
    if (HIDSendThread)
        HIDSendThread->stopReport();
    QDialog::hideEvent(event);
}

void subw_multiCalibrate::keyPressEvent(QKeyEvent *event)
{
    // Keys that closeOnEscapeOrQ does not handle go to the dialog's default handling.
    if (!closeOnEscapeOrQ(this, event))
        QDialog::keyPressEvent(event);
}

void subw_multiCalibrate::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->globalPos();
    QDialog::mousePressEvent(event);
}

void subw_multiCalibrate::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && dragAllowed()) {
        // The origin moves with each step, so every event moves the window by that step's delta
        // only.
        move(pos() + event->globalPos() - dragOrigin);
        dragOrigin = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}
