/*
 * Builds the panel with the cover, group, sound list, encoding and OID controls, and turns what
 * the user does there into calls on the project, the host and the player. The constructor creates
 * and wires the controls; ApplyTexts then fills in the wording, and ResetForProject opens them for
 * use once there is a project. A button click passes a check of the busy mark before it reaches
 * its handler, and commands that change what is listed end in the host reading the project again.
 * The selected rows and the OID field together decide which buttons are usable and whether one of
 * them adds or updates, so changes to either lead to UpdateSelectionButtons. Adjust Volume and its
 * step are kept in members, which jobs read instead of the controls.
 */
#include "authoring/app/SoundListPanel.h"

#include "authoring/app/Busy.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/LoudnessColumnFiller.h"
#include "authoring/app/LoudnessColumnModel.h"
#include "authoring/app/LoudnessCommands.h"
#include "authoring/app/PlayerBar.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/RecordPanel.h"
#include "authoring/app/SoundColumns.h"
#include "authoring/app/SoundDrops.h"
#include "authoring/app/SoundJob.h"
#include "authoring/app/SoundSources.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/TextHelpers.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/ControlText.h"
#include "shared/ui/UserPrompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

// The texts of the panel's controls, in the order the window puts them in.
const ControlText kControlTexts[] = {
    {LexmoraControl::CoverLabel, "Button[2]", "Cover:"},
    {LexmoraControl::ContentLabel, "Button[3]", "Content:"},
    {LexmoraControl::OidLabel, "Button[4]", "OID:"},
    {LexmoraControl::GroupBox, "Button[47]", "Group"},
    {LexmoraControl::GroupA, "Button[48]", "GroupA"},
    {LexmoraControl::GroupB, "Button[49]", "GroupB"},
    {LexmoraControl::SetCover, "Button[15]", "Set"},
    {LexmoraControl::PlayCover, "Button[16]", "Play"},
    {LexmoraControl::SelectAll, "Button[17]", "All"},
    {LexmoraControl::InvertSelection, "Button[18]", "Invert"},
    {LexmoraControl::PlaySound, "Button[19]", "Play"},
    {LexmoraControl::Refresh, "Button[20]", "Refresh"},
    {LexmoraControl::Delete, "Button[21]", "Delete"},
    {LexmoraControl::Convert, "Button[22]", "Convert"},
    {LexmoraControl::Update, "Button[23]", "Update"},
    {LexmoraControl::BatchAdd, "Button[24]", "Batch Add"},
    {LexmoraControl::Record, "Button[25]", "Record"},
};

// The panel's place in the window; the controls below are placed in the window's coordinates.
const QRect kPanelRect(10, 60, 434, 395);

// Controls that a project makes usable.
const LexmoraControl kProjectControls[] = {
    LexmoraControl::AdjustVolume, LexmoraControl::VolumeLevel,     LexmoraControl::GroupA,
    LexmoraControl::GroupB,       LexmoraControl::SetCover,        LexmoraControl::SoundList,
    LexmoraControl::Oid,          LexmoraControl::BatchAdd,        LexmoraControl::Record,
    LexmoraControl::SelectAll,    LexmoraControl::InvertSelection, LexmoraControl::Refresh,
    LexmoraControl::BitRate,      LexmoraControl::SampleRate};

} // namespace

CSoundListPanel::CSoundListPanel(ILexmoraHost& host, QAction* pSpeak, QAction* pImportTable,
                                 QWidget* pParent)
    : QWidget(pParent), m_host(host), m_project(host.Project()), m_bBusy(host.BusyMark()) {
    setGeometry(kPanelRect);
    CreateControls(pSpeak, pImportTable);
}

// The order matters: the starting states need all controls in place, because
// UpdateSelectionButtons looks up four buttons and reads the OID field. The handlers for clicks,
// selection and OID text are connected after those states are set, so setting up runs none of
// them.
void CSoundListPanel::CreateControls(QAction* pSpeak, QAction* pImportTable) {
    const CControlPlacer placer(this);
    const QPoint origin = kPanelRect.topLeft();
    // Positions are given in window coordinates and moved by the panel's corner, (10, 60). The
    // sound list at (10, 132), for example, lands at (0, 72) inside the panel.
    auto place = [&](QWidget* pWidget, LexmoraControl id, int x, int y, int w, int h) {
        return placer.Place(pWidget, ControlIdNumber(id), x - origin.x(), y - origin.y(), w, h);
    };
    auto label = [&](LexmoraControl id, int x, int y, int w, int h = 22) {
        return placer.Label(ControlIdNumber(id), x - origin.x(), y - origin.y(), w, h);
    };
    auto button = [&](LexmoraControl id, int x, int y, int w, int h = 26) {
        return placer.Button(ControlIdNumber(id), x - origin.x(), y - origin.y(), w, h);
    };
    auto digits = [&](int nMax) { return placer.DigitsValidator(nMax); };

    label(LexmoraControl::CoverLabel, 10, 70, 50);
    button(LexmoraControl::SetCover, 62, 68, 75);
    button(LexmoraControl::PlayCover, 142, 68, 75);
    auto* pGroup =
        static_cast<QGroupBox*>(place(new QGroupBox, LexmoraControl::GroupBox, 226, 60, 218, 42));
    // The two radio buttons are children of the group box, so their geometry counts from the box's
    // corner and does not go through place. Sharing that parent is also what makes checking one
    // uncheck the other.
    auto* pGroupA = new QRadioButton(pGroup);
    SetControlId(pGroupA, LexmoraControl::GroupA);
    pGroupA->setGeometry(10, 18, 92, 20);
    auto* pGroupB = new QRadioButton(pGroup);
    SetControlId(pGroupB, LexmoraControl::GroupB);
    pGroupB->setGeometry(106, 18, 92, 20);
    label(LexmoraControl::ContentLabel, 10, 108, 160, 20);

    m_pSoundView = static_cast<QTableView*>(
        place(new QTableView, LexmoraControl::SoundList, 10, 132, 434, 226));
    // The project's rows with how loud each sound is, measured after the list shows.
    m_pLoudnessColumn = new CLoudnessColumnModel(m_project.m_lstSounds, this);
    m_pLoudnessFiller = new CLoudnessColumnFiller(m_project, *m_pLoudnessColumn, this);
    // SelectedRows hands the view's row numbers straight to m_lstSounds.Row, so this model has to
    // keep the project's rows in the same order. With a sorting model in between, Delete or
    // Convert would act on other sounds than those highlighted.
    m_pSoundView->setModel(m_pLoudnessColumn);
    // selectedRows() counts a row only when all its columns are selected, which choosing whole
    // rows takes care of.
    m_pSoundView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pSoundView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pSoundView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pSoundView->verticalHeader()->hide();
    m_pSoundView->verticalHeader()->setDefaultSectionSize(18);
    m_pSoundView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pSoundView->horizontalHeader()->setHighlightSections(false);
    m_pSoundView->horizontalHeader()->setMinimumSectionSize(16); // the narrow "A" and "B" columns
    m_pSoundView->setWordWrap(false);
    // This has to follow setModel: without a model the table has no columns to hide.
    m_pSoundView->setColumnHidden(SoundRow::kPath, true);
    // FitSoundColumns makes every column fit, so a sideways bar would only ever show nothing.
    m_pSoundView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSoundMenu = new QMenu(window());
    // A menu does not take over actions added this way; both stay with whoever made them.
    m_pSoundMenu->addAction(pSpeak);
    m_pSoundMenu->addAction(pImportTable);
    m_pLoudness = new CLoudnessCommands(m_host, *this);
    m_pLoudness->AddTo(m_pSoundMenu);
    m_pSoundView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pSoundView, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // A table reports the point in coordinates of its viewport, so it is mapped from there.
        // Mapping it from the view would shift the menu by the height of the header.
        m_pSoundMenu->popup(m_pSoundView->viewport()->mapToGlobal(point));
    });

    button(LexmoraControl::SelectAll, 10, 364, 105);
    button(LexmoraControl::InvertSelection, 119, 364, 105);
    button(LexmoraControl::PlaySound, 229, 364, 105);
    button(LexmoraControl::Refresh, 339, 364, 105);

    m_pAdjustVolume = static_cast<QCheckBox*>(
        place(new QCheckBox, LexmoraControl::AdjustVolume, 10, 397, 20, 24));
    // The box has no room for a label of its own: its tooltip (ApplyTexts) says what it does.
    m_cbVolume =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::VolumeLevel, 32, 397, 96, 24));
    // Each entry is the bare rate plus an ending of fixed length: five characters for " kbps"
    // here, four for " kHz" below. ChosenEncoding and OnConvert cut off exactly that many, so an
    // ending and its two readers must change together.
    m_cbBitRate =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::BitRate, 132, 397, 96, 24));
    for (const QString& strKbps : BitRateChoices())
        m_cbBitRate->addItem(strKbps + QStringLiteral(" kbps"));
    m_cbSampleRate =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::SampleRate, 232, 397, 96, 24));
    for (const QString& strKhz : SampleRateChoices())
        m_cbSampleRate->addItem(strKhz + QStringLiteral(" kHz"));
    button(LexmoraControl::Convert, 332, 396, 112);

    label(LexmoraControl::OidLabel, 10, 430, 40, 24);
    m_pOidEdit =
        static_cast<QLineEdit*>(place(new QLineEdit, LexmoraControl::Oid, 52, 430, 60, 24));
    // These limits only help while typing. OnAddOrUpdateSound still tests the number with
    // IsSoundOid before it makes a file name of it.
    m_pOidEdit->setValidator(digits(5));
    m_pOidEdit->setMaxLength(5);
    QPushButton* pUpdate = button(LexmoraControl::Update, 116, 429, 80);
    pUpdate->setDefault(true);
    button(LexmoraControl::BatchAdd, 200, 429, 80);
    button(LexmoraControl::Delete, 284, 429, 78);
    button(LexmoraControl::Record, 366, 429, 78);

    // Files dragged from the file manager onto the list or the cover button.
    m_pDrops = new CSoundDrops(*this, m_pSoundView, FindControl(this, LexmoraControl::SetCover));

    // The group box reaches two pixels into the book name's row: only the controls' places take
    // the mouse, so that those pixels stay the book name's.
    QRegion controls;
    // The mask is taken once, from the direct children as they stand now. A control placed or
    // moved outside these areas later would be neither drawn nor clickable there, so new controls
    // belong above this loop. The radio buttons are covered by their group box.
    for (const QWidget* pChild : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        controls += pChild->geometry();
    setMask(controls);

    // Before any project, only Adjust Volume is usable.
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(false);
    // Play for the cover is not among kProjectControls because an open project is not enough for
    // it: SetCoverState enables it when there is a cover.
    FindControl(this, LexmoraControl::PlayCover)->setEnabled(false);
    UpdateSelectionButtons(false);
    m_pAdjustVolume->setEnabled(true);
    pGroupA->setChecked(true);
    m_cbBitRate->setCurrentIndex(1);
    m_cbSampleRate->setCurrentIndex(1);

    connect(FindControl<QPushButton>(this, LexmoraControl::Refresh), &QPushButton::clicked, this,
            [this] {
                if (!m_bBusy)
                    OnRefresh();
            });
    // The busy mark is tested at the moment of the click, so handlers reached only this way, such
    // as OnDeleteSounds, need no test of their own. A command that can be called by another path
    // has to test it itself, as OnSpeak does. The handler is captured by value because the
    // connection outlives this call.
    auto onClick = [this](LexmoraControl id, void (CSoundListPanel::*pHandler)()) {
        connect(FindControl<QAbstractButton>(this, id), &QAbstractButton::clicked, this,
                [this, pHandler] {
                    if (!m_bBusy)
                        (this->*pHandler)();
                });
    };
    onClick(LexmoraControl::SetCover, &CSoundListPanel::OnSetCover);
    onClick(LexmoraControl::PlayCover, &CSoundListPanel::OnPlayCover);
    onClick(LexmoraControl::PlaySound, &CSoundListPanel::OnPlaySound);
    onClick(LexmoraControl::Update, &CSoundListPanel::OnAddOrUpdateSound);
    onClick(LexmoraControl::BatchAdd, &CSoundListPanel::OnBatchAdd);
    onClick(LexmoraControl::Delete, &CSoundListPanel::OnDeleteSounds);
    onClick(LexmoraControl::Record, &CSoundListPanel::OnRecord);
    onClick(LexmoraControl::Convert, &CSoundListPanel::OnConvert);
    onClick(LexmoraControl::InvertSelection, &CSoundListPanel::OnInvertSelection);
    onClick(LexmoraControl::SelectAll, &CSoundListPanel::OnSelectAll);
    onClick(LexmoraControl::GroupA, &CSoundListPanel::OnGroupA);
    onClick(LexmoraControl::GroupB, &CSoundListPanel::OnGroupB);
    connect(m_pSoundView, &QTableView::doubleClicked, this, [this] {
        if (!m_bBusy)
            OnPlaySound();
    });
    // setModel creates the selection model, so this must come after it. Setting another model
    // later would bring a new selection model, and this connection would have to be made again.
    connect(m_pSoundView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSoundListPanel::OnSoundListItemChanged);
    connect(m_pOidEdit, &QLineEdit::textChanged, this, &CSoundListPanel::OnOidChanged);
    // Selected rows stay visibly highlighted when the list does not have the focus.
    QPalette palette = m_pSoundView->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_pSoundView->setPalette(palette);
}

// May run again when the wording changes, but only after CreateControls, since it works on the
// controls made there.
void CSoundListPanel::ApplyTexts() {
    ApplyControlTexts(this, QStringLiteral("Lexmora"), kControlTexts);
    m_cbVolume->clear();
    m_cbVolume->addItems({LexmoraText("Text[51]", "Min-2"), LexmoraText("Text[52]", "Min-1"),
                          LexmoraText("Text[53]", "Normal"), LexmoraText("Text[54]", "Max+1"),
                          LexmoraText("Text[55]", "Max+2")});
    // clear() has dropped the shown step, so it is restored from m_nVolumeLevel: 0 gives Min-2
    // again, while -1, no step, becomes 2, Normal. Where a step just chosen must survive,
    // UpdateDataFromControls has to run first.
    m_cbVolume->setCurrentIndex(m_nVolumeLevel >= 0 ? m_nVolumeLevel : 2);
    const QString strAdjust = tr("Adjust the volume of the sounds that Convert, Speak and Import "
                                 "Table make (Convert: by the step chosen beside it)");
    m_pAdjustVolume->setToolTip(strAdjust);
    m_pAdjustVolume->setAccessibleName(tr("Adjust the volume"));
    m_cbVolume->setToolTip(strAdjust);

    // The model reads its headers from the catalogue and tells the list they changed.
    m_project.m_lstSounds.AnnounceHeaderTexts();
    m_pLoudness->ApplyTexts();
    FitSoundColumns();
    // ApplyControlTexts has just labelled the button Update even if an OID is typed; this puts Add
    // back in that case.
    UpdateSelectionButtons();
}

// Convert and the commands run through Sources are given these two members, not the controls, so a
// changed setting counts only once this has run. Until ApplyTexts has filled the volume list, the
// step reads as -1.
void CSoundListPanel::UpdateDataFromControls() {
    m_nVolumeLevel = m_cbVolume->currentIndex();
    m_bAdjustVolume = m_pAdjustVolume->isChecked();
}

// Only the check box is set here; the step beside it is restored by ApplyTexts.
void CSoundListPanel::UpdateControlsFromData() {
    m_pAdjustVolume->setChecked(m_bAdjustVolume);
}

// Emptying the OID field can run OnOidChanged, which relabels the Update button but does not
// disable it. UpdateSelectionButtons(false) therefore comes afterwards and leaves the selection's
// buttons off until a row is chosen.
void CSoundListPanel::ResetForProject() {
    m_host.PlayerBar().Close();
    m_pOidEdit->setText(QString()); // no undo step of its own: Ctrl+Z stays Undo
    m_project.m_lstSounds.Clear();
    FindControl(this, LexmoraControl::PlayCover)->setEnabled(false);
    UpdateSelectionButtons(false);
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(true);
}

// setChecked does not emit clicked, and OnGroupA and OnGroupB are connected to clicked. Showing a
// group here therefore neither switches the project's group nor reads the project again.
void CSoundListPanel::ShowGroup(SoundGroup group) {
    FindControl<QRadioButton>(this, group == SoundGroup::B ? LexmoraControl::GroupB
                                                           : LexmoraControl::GroupA)
        ->setChecked(true);
}

void CSoundListPanel::FitSoundColumns() {
    FitSoundListColumns(*m_pSoundView);
}

// The caption is set on every call: Add while an OID is typed, otherwise Update. What follows
// depends on the flags: bOidOnly touches nothing but that button, bUsable false turns four buttons
// off whatever is selected, and otherwise the selection decides. With two rows selected, no OID
// typed and a sound in only one of them, Update and Play are off while Delete and Convert are on.
void CSoundListPanel::UpdateSelectionButtons(bool bUsable, bool bOidOnly) {
    auto* pUpdate = FindControl<QPushButton>(this, LexmoraControl::Update);
    const bool bAdd = !m_pOidEdit->text().isEmpty();
    pUpdate->setText(bAdd ? LexmoraText("Button[38]", "Add") : LexmoraText("Button[23]", "Update"));
    // Tested before bUsable, which has no say in this case. An emptied field leaves the button as
    // it was, so code that clears the field sets the enabled state itself afterwards. If Update is
    // pressed with no row selected, OnAddOrUpdateSound just resets the field and the button.
    if (bOidOnly) {
        if (bAdd)
            pUpdate->setEnabled(true);
        return;
    }
    if (!bUsable) {
        for (LexmoraControl id : {LexmoraControl::Update, LexmoraControl::Delete,
                                  LexmoraControl::PlaySound, LexmoraControl::Convert})
            FindControl(this, id)->setEnabled(false);
        return;
    }
    const qsizetype nSelected = SelectedRows().size();
    // Add names its target by the typed OID and needs no selection; Update replaces one sound, so
    // it needs exactly one row.
    pUpdate->setEnabled(m_project.IsOpen() && (bAdd || nSelected == 1));
    FindControl(this, LexmoraControl::PlaySound)
        ->setEnabled(nSelected == 1 && SelectedRowsHaveSound(true));
    FindControl(this, LexmoraControl::Delete)
        ->setEnabled(nSelected > 0 && SelectedRowsHaveSound(false));
    FindControl(this, LexmoraControl::Convert)->setEnabled(nSelected > 0);
}

// With nothing selected the answer is true for bAll and false otherwise, as all_of and any_of
// define it for an empty range. Callers therefore test the number of rows as well.
bool CSoundListPanel::SelectedRowsHaveSound(bool bAll) const {
    // A row listed for the other group has no file in this one: nothing to play or delete.
    const QList<int> rows = SelectedRows();
    const auto hasSound = [this](int nRow) {
        return !m_project.m_lstSounds.Row(nRow).Path().isEmpty();
    };
    return bAll ? std::all_of(rows.begin(), rows.end(), hasSound)
                : std::any_of(rows.begin(), rows.end(), hasSound);
}

void CSoundListPanel::SetListEnabled(bool bEnabled) {
    m_pSoundView->setEnabled(bEnabled);
}

// ApplyTexts writes the plain caption over this one, so the caption has to be set again after it.
void CSoundListPanel::SetCoverState(const QString& strCaption, bool bHasCover) {
    FindControl<QPushButton>(this, LexmoraControl::SetCover)->setText(strCaption);
    FindControl(this, LexmoraControl::PlayCover)->setEnabled(bHasCover);
}

// The selection model promises no order, so the rows are sorted and front() is the topmost one.
// Clicking row 7 and then adding row 2 gives 2, 7, and commands that take a single sound use row
// 2.
QList<int> CSoundListPanel::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_pSoundView->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString CSoundListPanel::GroupFolder() const {
    return m_project.GroupFolder(GroupFromIndex(m_project.m_nSoundGroup));
}

void CSoundListPanel::OnPlayCover() {
    m_host.PlayerBar().Play(ProjectFolder::CoverFile(m_project.m_strProjectFolder), true);
}

void CSoundListPanel::OnPlaySound() {
    m_host.PlayerBar().Close();
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    m_host.PlayerBar().Play(m_project.m_lstSounds.Row(rows.front()).Path(), false);
}

void CSoundListPanel::OnSoundListItemChanged() {
    // Choosing rows ends typing an OID; without a selection the buttons wait for one, also
    // while an OID is typed.
    const bool bSelected = !SelectedRows().isEmpty();
    // Emptied before the buttons are updated, because they read this field. With 12 typed and one
    // row then chosen, the text goes, the caption turns from Add to Update, and the button stays
    // enabled for that one row.
    if (bSelected)
        m_pOidEdit->setText(QString()); // no undo step of its own: Ctrl+Z stays Undo
    UpdateSelectionButtons(bSelected);
    m_host.PlayerBar().Close();
}

// textChanged also fires when code sets the text, so this runs for the clearing done in other
// methods as well as for typing.
void CSoundListPanel::OnOidChanged() {
    UpdateSelectionButtons(true, true);
}

// A model that is reset drops its selection without emitting selectionChanged, so the buttons are
// turned off here instead of waiting for OnSoundListItemChanged.
void CSoundListPanel::OnRefresh() {
    m_host.ReloadProject();
    UpdateSelectionButtons(false);
    m_host.PlayerBar().Close();
}

// The group is stored before the refresh, because GroupFolder and the commands take it from
// m_nSoundGroup.
void CSoundListPanel::OnGroupA() {
    m_project.m_nSoundGroup = GroupIndex(SoundGroup::A);
    OnRefresh();
}

void CSoundListPanel::OnGroupB() {
    // Group B's folder is made before the switch, so that it comes ahead of anything that works in
    // that group, starting with the refresh below.
    ProjectFolder::MakeGroupBFolder(m_project.m_strProjectFolder);
    m_project.m_nSoundGroup = GroupIndex(SoundGroup::B);
    OnRefresh();
}

void CSoundListPanel::OnSelectAll() {
    m_pSoundView->selectAll();
}

void CSoundListPanel::OnInvertSelection() {
    QItemSelectionModel* pSelection = m_pSoundView->selectionModel();
    const QAbstractItemModel* pModel = m_pSoundView->model();
    // Without rows the range below would end at row -1, which is no valid index.
    if (pModel->rowCount() == 0)
        return;
    const QItemSelection all(pModel->index(0, 0),
                             pModel->index(pModel->rowCount() - 1, pModel->columnCount() - 1));
    // One call toggles the whole range: of five rows with 1 and 3 selected, 0, 2 and 4 are
    // selected afterwards. Toggling row by row would run OnSoundListItemChanged for each of them.
    pSelection->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Cuts the unit off the shown entry, so that "128 kbps" would give "128" and "44.1 kHz" would give
// "44.1". Both lists need a current entry, as there is nothing to cut from an empty text.
SoundEncoding CSoundListPanel::ChosenEncoding() const {
    return {m_cbBitRate->currentText().chopped(5), m_cbSampleRate->currentText().chopped(4)};
}

// Builds pairs of label and patterns separated by bars. Patterns "*.mp3 *.wav" would stay as they
// are in the label and become "*.mp3;*.wav" in the pattern part. The MP3 text comes last because
// its own "||" closes the list. replace changes the string it is called on, hence the copy.
QString CSoundListPanel::SoundFileFilter() {
    const QString strPatterns = AudioFilePatterns();
    return tr("Audio files (%1)").arg(strPatterns) + u'|' +
           QString(strPatterns).replace(u' ', u';') + u'|' +
           LexmoraText("Text[22]", "MP3 file (*.mp3)|*.mp3||");
}

// Made anew for each command, so it gets the current Adjust Volume setting. The encoding goes in
// as a function and is read when it is asked for; that function holds this panel, so the object
// must not outlive it.
CSoundSources CSoundListPanel::Sources() {
    return CSoundSources(
        m_host, window(), [this] { return ChosenEncoding(); }, m_bAdjustVolume);
}

void CSoundListPanel::OnBatchAdd() {
    Sources().BatchAdd();
}

// Not connected through onClick, so it tests for an open project and the busy mark itself, as does
// OnImportTable.
void CSoundListPanel::OnSpeak() {
    if (!m_project.IsOpen() || m_bBusy)
        return;
    m_host.PlayerBar().Close();
    const QList<int> rows = SelectedRows();
    // A typed OID goes before the selection: with the row of OID 30 selected and 12 typed
    // afterwards, 12 is passed on. With neither, the text is empty.
    Sources().Speak(!m_pOidEdit->text().isEmpty() ? m_pOidEdit->text()
                    : rows.isEmpty()              ? QString()
                                                  : m_project.m_lstSounds.Row(rows.front()).Oid());
}

void CSoundListPanel::OnImportTable() {
    if (!m_project.IsOpen() || m_bBusy)
        return;
    m_host.PlayerBar().Close();
    Sources().ImportTable();
}

// Looks for the file first, in either group, and falls back to the OID only when no row has that
// path; a negative nOid means there is none to look for. The first match wins, and without one the
// selection stays as it is. The path is joined without adding a separator and compared exactly, so
// strFile must be written as the rows' paths continue after the project folder.
void CSoundListPanel::SelectProblemSound(const QString& strFile, int nOid) {
    const std::vector<SoundRow>& rows = m_project.m_lstSounds.Rows();
    const QString strPath = m_project.m_strProjectFolder + strFile;
    int nFound = -1;
    for (std::size_t i = 0; i < rows.size() && nFound < 0; ++i) {
        if (!strFile.isEmpty() && (rows[i].strFileA == strPath || rows[i].strFileB == strPath))
            nFound = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < rows.size() && nFound < 0 && nOid >= 0; ++i) {
        // Compared as numbers, so leading zeros in the row's OID make no difference: "00012"
        // matches 12.
        if (ParseLeadingInt(rows[i].Oid()) == nOid)
            nFound = static_cast<int>(i);
    }
    if (nFound < 0)
        return;
    m_pSoundView->clearSelection();
    // Selecting the row runs OnSoundListItemChanged, which empties the OID field and closes the
    // player.
    m_pSoundView->selectRow(nFound);
    m_pSoundView->scrollTo(m_pSoundView->model()->index(nFound, 0));
}
