/*
 * Shows the books of one pen and runs the actions on them. RefreshPens fills the pen box and calls
 * Refresh, which reads the chosen pen into m_listing and has ShowListing draw it. The rows hold
 * indexes into m_listing.books, so the listing and the rows must be replaced together. Long
 * actions run between StartProgress and EndProgress; m_bBusy then turns away other actions and the
 * watcher's refreshes while events are handled. Refreshing can write its own status text, so an
 * action sets its final message after it.
 */
#include "pen/ui/PenBooksDlg.h"

#include "pen/BookFolder.h"
#include "pen/BookTransfer.h"
#include "pen/PenEject.h"
#include "pen/PenWatcher.h"
#include "pen/TaliInfo.h"
#include "pen/ui/BookTargetDlg.h"
#include "pen/ui/PenRoomBar.h"
#include "shared/TitleNumber.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/UserPrompts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels set in CreateControls; kColumns is the number of columns.
enum Column { kTitle, kKind, kName, kSize, kDate, kPrepared, kState, kColumns };

// Room for so many rows of a question before it says how many more there are.
constexpr int kListedInQuestion = 15;

QString KindText(BookCopyKind kind) {
    return kind == BookCopyKind::Package ? CPenBooksDlg::tr("sound book")
                                         : CPenBooksDlg::tr("coordinate book");
}

// Gives a coloured square as HTML, so it works only in a label that shows rich text, as
// m_pRoomText is set to do.
QString Swatch(const char* pColour) {
    return QStringLiteral("<span style=\"color:%1\">&#9632;</span> ").arg(QLatin1String(pColour));
}

} // namespace

CPenBooksDlg::CPenBooksDlg(int nLanguage, const QString& strRoot, QWidget* pParent)
    : QDialog(pParent), m_nLanguage(nLanguage), m_strChosenRoot(strRoot) {
    setObjectName(QStringLiteral("PenBooksDlg"));
    setWindowTitle(tr("Books on the Pen"));
    CreateControls();
    // Filled before the watcher exists. An strRoot that is not among the pens falls back to the
    // first pen without a message, as nothing has been listed yet.
    RefreshPens();
    m_pWatcher = new CPenWatcher(this);
    // A notification during an action is skipped, because a refresh would replace m_listing while
    // the action still works with it.
    connect(m_pWatcher, &CPenWatcher::PensChanged, this, [this] {
        if (!m_bBusy)
            RefreshPens();
    });
}

CPenBooksDlg::~CPenBooksDlg() = default;

void CPenBooksDlg::CreateControls() {
    auto* pLayout = new QVBoxLayout(this);
    auto* pTop = new QHBoxLayout;
    auto* pPenLabel = new QLabel(tr("&Pen:"), this);
    m_cbPen = new QComboBox(this);
    m_cbPen->setObjectName(QStringLiteral("Pen"));
    m_cbPen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets the label's shortcut key move the focus to the pen box.
    pPenLabel->setBuddy(m_cbPen);
    m_pUseFolder = new QPushButton(tr("Use a &Folder as Pen..."), this);
    m_pUseFolder->setObjectName(QStringLiteral("UseFolder"));
    pTop->addWidget(pPenLabel);
    pTop->addWidget(m_cbPen, 1);
    pTop->addWidget(m_pUseFolder);
    pLayout->addLayout(pTop);

    m_pRoomBar = new CPenRoomBar(this);
    m_pRoomBar->setObjectName(QStringLiteral("Room"));
    pLayout->addWidget(m_pRoomBar);
    m_pRoomText = new QLabel(this);
    m_pRoomText->setObjectName(QStringLiteral("RoomText"));
    m_pRoomText->setTextFormat(Qt::RichText);
    pLayout->addWidget(m_pRoomText);

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("Books"));
    m_pList->setRootIsDecorated(false);
    m_pList->setAlternatingRowColors(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels({tr("Title"), tr("Kind"), tr("Name"), tr("Size"), tr("Date"),
                              tr("Prepared for"), tr("State")});
    m_pList->header()->setStretchLastSection(true);
    m_pList->setMinimumSize(720, 260);
    pLayout->addWidget(m_pList, 1);
    m_pDetail = new QLabel(this);
    m_pDetail->setObjectName(QStringLiteral("Detail"));
    m_pDetail->setWordWrap(true);
    m_pDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pDetail->setMinimumHeight(34);
    pLayout->addWidget(m_pDetail);

    auto* pButtons = new QGridLayout;
    // Takes the member pointer by reference and fills it in, so each call both creates a button
    // and stores it for UpdateButtons.
    auto button = [&](QPushButton*& pButton, const QString& strText, const char* pName, int nRow,
                      int nColumn) {
        pButton = new QPushButton(strText, this);
        pButton->setObjectName(QLatin1String(pName));
        pButtons->addWidget(pButton, nRow, nColumn);
    };
    button(m_pVerify, tr("&Verify"), "Verify", 0, 0);
    button(m_pVerifyAll, tr("Verify &All"), "VerifyAll", 0, 1);
    button(m_pRemove, tr("&Remove..."), "Remove", 0, 2);
    button(m_pBackup, tr("Copy to &Computer..."), "Backup", 0, 3);
    button(m_pCopyToPen, tr("Copy to Another &Pen..."), "CopyToPen", 1, 0);
    button(m_pInstallFile, tr("&Install a Book from a File..."), "InstallFile", 1, 1);
    button(m_pCleanUp, tr("C&lean Up..."), "CleanUp", 1, 2);
    button(m_pEject, tr("&Eject"), "Eject", 1, 3);
    pLayout->addLayout(pButtons);

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("Progress"));
    m_pProgress->setVisible(false);
    pLayout->addWidget(m_pProgress);
    auto* pBottom = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("Status"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pClose = new QPushButton(tr("Close"), this);
    pClose->setObjectName(QStringLiteral("Close"));
    pBottom->addWidget(m_pStatus, 1);
    pBottom->addWidget(pClose);
    pLayout->addLayout(pBottom);

    // The activated signal comes only from the user's choice. With currentIndexChanged, clearing
    // and refilling the box in RefreshPens would start a listing for each passing index and
    // overwrite m_strChosenRoot.
    connect(m_cbPen, &QComboBox::activated, this, [this] {
        m_strChosenRoot = m_cbPen->currentData().toString();
        Refresh();
    });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const PenBook* pBook = SelectedBook();
        m_pDetail->setText(pBook ? pBook->strRelative +
                                       (pBook->strReason.isEmpty()
                                            ? QString()
                                            : QStringLiteral(": ") + pBook->strReason)
                                 : QString());
        UpdateButtons();
    });
    connect(m_pUseFolder, &QPushButton::clicked, this, &CPenBooksDlg::OnUseFolder);
    connect(m_pVerify, &QPushButton::clicked, this, [this] { OnVerify(false); });
    connect(m_pVerifyAll, &QPushButton::clicked, this, [this] { OnVerify(true); });
    connect(m_pRemove, &QPushButton::clicked, this, &CPenBooksDlg::OnRemove);
    connect(m_pBackup, &QPushButton::clicked, this, &CPenBooksDlg::OnBackup);
    connect(m_pCopyToPen, &QPushButton::clicked, this, &CPenBooksDlg::OnCopyToPen);
    connect(m_pInstallFile, &QPushButton::clicked, this, &CPenBooksDlg::OnInstallFile);
    connect(m_pCleanUp, &QPushButton::clicked, this, &CPenBooksDlg::OnCleanUp);
    connect(m_pEject, &QPushButton::clicked, this, &CPenBooksDlg::OnEject);
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);
}

// The root of the listing on show, not of the choice in the box: it stays empty when the chosen
// pen could not be listed.
QString CPenBooksDlg::PenRoot() const {
    return m_listing.strRoot;
}

QString CPenBooksDlg::StatusText() const {
    return m_pStatus->text();
}

void CPenBooksDlg::SetStatus(const QString& strText) {
    m_pStatus->setText(strText);
}

// Rebuilds the box and keeps the chosen pen when it is still there. Otherwise the first pen is
// taken, or none, and m_strChosenRoot follows that choice.
void CPenBooksDlg::RefreshPens() {
    m_pens = BuildPenEntries(m_nLanguage);
    m_cbPen->clear();
    for (const PenEntry& pen : m_pens)
        m_cbPen->addItem(pen.strText, pen.strRoot);
    int nIndex = m_cbPen->findData(m_strChosenRoot);
    // Told only when a pen was on show before. When no pen is left, Refresh replaces this text
    // with its own.
    if (nIndex < 0 && !m_strChosenRoot.isEmpty() && !m_listing.strRoot.isEmpty())
        SetStatus(tr("The pen %1 is gone.").arg(m_strChosenRoot));
    if (nIndex < 0)
        nIndex = m_pens.isEmpty() ? -1 : 0;
    m_cbPen->setCurrentIndex(nIndex);
    m_strChosenRoot = nIndex < 0 ? QString() : m_pens[nIndex].strRoot;
    Refresh();
}

void CPenBooksDlg::Refresh() {
    // Remembers the path and not the pointer, since SelectedBook points into the listing that is
    // replaced next.
    const QString strSelected = SelectedBook() ? SelectedBook()->strRelative : QString();
    // Emptied first, so that a pen that cannot be listed leaves no old books behind and its
    // buttons go off.
    m_listing = PenBookListing();
    if (!m_strChosenRoot.isEmpty()) {
        const ResultOf<PenBookListing> listed = ListPenBooks(m_strChosenRoot, m_nLanguage);
        if (listed)
            m_listing = listed.value;
        else
            SetStatus(listed.strError);
    } else {
        SetStatus(tr("No pen is connected. Plug one in, or choose \"Use a Folder as Pen...\"."));
    }
    ShowListing();
    // A book that is no longer there simply leaves nothing selected.
    if (!strSelected.isEmpty())
        SelectBook(strSelected);
}

void CPenBooksDlg::ShowListing() {
    m_pList->clear();
    for (qsizetype i = 0; i < m_listing.books.size(); ++i) {
        const PenBook& book = m_listing.books[i];
        auto* pItem = new QTreeWidgetItem;
        const bool bLeftover = book.state == PenBookState::Leftover;
        // A number of 0 is shown as a title only when the file name really starts with "000";
        // otherwise the cell gets a dash.
        pItem->setText(kTitle, book.nTitle > 0 || book.strFileName.startsWith(QLatin1String("000"))
                                   ? TitleNumberText(book.nTitle)
                                   : QStringLiteral("-"));
        pItem->setText(kKind, bLeftover ? QStringLiteral("-") : KindText(book.kind));
        // A leftover is shown by its file name and gets a dash for its kind.
        pItem->setText(kName, bLeftover ? book.strFileName : book.strName);
        pItem->setText(kSize, RoomText(static_cast<std::uint64_t>(book.nSize)));
        // Digits only: some locales' short formats carry day-period letters Qt cannot fill in.
        pItem->setText(kDate, book.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        pItem->setText(kPrepared, PenBookPreparationText(book.preparation));
        pItem->setText(kState, PenBookStateText(book.state));
        const QString strTip =
            book.strRelative +
            (book.strReason.isEmpty() ? QString() : QStringLiteral("\n") + book.strReason);
        for (int c = 0; c < kColumns; ++c)
            pItem->setToolTip(c, strTip);
        pItem->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
        if (book.state != PenBookState::Whole)
            pItem->setForeground(kState, QColor(0xb0, 0x30, 0x30));
        // Ties the row to its book by index. SelectedBook and SelectBook read it back, which holds
        // only as long as m_listing is the one drawn here.
        pItem->setData(0, Qt::UserRole, static_cast<int>(i));
        m_pList->addTopLevelItem(pItem);
    }
    // The state column is left out because the last section stretches over the remaining width.
    for (int c = 0; c < kState; ++c)
        m_pList->resizeColumnToContents(c);

    const PenRoom& room = m_listing.room;
    // Set even without a pen, so that the bar does not keep the figures of the former one.
    m_pRoomBar->SetRoom(room);
    if (m_listing.strRoot.isEmpty()) {
        m_pRoomText->clear();
    } else {
        QString strRoom = Swatch("#3b7dd8") + tr("Books %1").arg(RoomText(room.nBooks)) +
                          QStringLiteral(" &nbsp; ") + Swatch("#e09a2c") +
                          tr("Other files %1").arg(RoomText(room.nOther)) +
                          QStringLiteral(" &nbsp; ") + tr("Free %1").arg(RoomText(room.nFree)) +
                          QStringLiteral(" &nbsp; ") + tr("of %1").arg(RoomText(room.nTotal));
        // The list is checked as well as the size, because items that take no bytes can still be
        // cleaned up.
        if (room.nCleanUp > 0 || !m_listing.cleanUp.isEmpty())
            strRoom += QStringLiteral(" &nbsp; ") + Swatch("#d64b4b") +
                       tr("A clean-up would free %1").arg(RoomText(room.nCleanUp));
        m_pRoomText->setText(strRoom);
        // Counts only entries that are books, so a pen holding nothing but leftovers is also
        // reported as having none.
        const qsizetype nBooks = std::count_if(m_listing.books.cbegin(), m_listing.books.cend(),
                                               [](const PenBook& b) { return b.IsBook(); });
        if (nBooks == 0)
            SetStatus(tr("There is no book on this pen."));
    }
    // The rebuilt list has no selection, so the text about the former row goes and the buttons for
    // a single book are switched off.
    m_pDetail->clear();
    UpdateButtons();
}

// Compares the whole relative path exactly and returns false, leaving the selection alone, when no
// row has it.
bool CPenBooksDlg::SelectBook(const QString& strRelative) {
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pList->topLevelItem(i);
        if (m_listing.books[pItem->data(0, Qt::UserRole).toInt()].strRelative == strRelative) {
            m_pList->setCurrentItem(pItem);
            return true;
        }
    }
    return false;
}

// The pointer leads into m_listing and is valid only until the next Refresh. It is null when no
// row is selected.
const PenBook* CPenBooksDlg::SelectedBook() const {
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int nIndex = items.front()->data(0, Qt::UserRole).toInt();
    return nIndex >= 0 && nIndex < m_listing.books.size() ? &m_listing.books[nIndex] : nullptr;
}

// Joined without a separator, because a root ends with "/".
QString CPenBooksDlg::PathOf(const PenBook& book) const {
    return m_listing.strRoot + book.strRelative;
}

void CPenBooksDlg::UpdateButtons() {
    const bool bPen = !m_listing.strRoot.isEmpty() && !m_bBusy;
    // Without a pen or during an action this stays null, which switches off all buttons that need
    // a book.
    const PenBook* pBook = bPen ? SelectedBook() : nullptr;
    const bool bBook = pBook && pBook->IsBook();
    // True only for a book directly in the book folder. With the folder "BOOK/", "BOOK/001.dab"
    // passes, while "BOOK/OLD/001.dab" does not, because "OLD/001.dab" still holds a slash.
    const bool bInFolder = bBook && pBook->strRelative.startsWith(m_listing.strBookFolder) &&
                           !pBook->strRelative.mid(m_listing.strBookFolder.size()).contains(u'/');
    const bool bOtherPen = std::any_of(m_pens.cbegin(), m_pens.cend(), [&](const PenEntry& pen) {
        return pen.strRoot != m_listing.strRoot;
    });
    m_pVerify->setEnabled(bBook);
    m_pVerifyAll->setEnabled(bPen && !m_listing.books.isEmpty());
    m_pRemove->setEnabled(bInFolder);
    m_pBackup->setEnabled(bBook && pBook->nSize > 0);
    // A damaged book cannot go to another pen, though it can still be copied to the computer if it
    // is not empty.
    m_pCopyToPen->setEnabled(bBook && pBook->state != PenBookState::Damaged && bOtherPen);
    m_pInstallFile->setEnabled(bPen);
    m_pCleanUp->setEnabled(bPen && !m_listing.cleanUp.isEmpty());
    m_pEject->setEnabled(bPen);
    // Needs no pen, since choosing a folder is one way to get the first one.
    m_pUseFolder->setEnabled(!m_bBusy);
    m_cbPen->setEnabled(!m_bBusy);
}

void CPenBooksDlg::StartProgress() {
    // Set before PumpMessages below, so that clicks and pen notifications handled there already
    // find the dialog busy.
    m_bBusy = true;
    UpdateButtons();
    // Sets the range anew each time, because OnVerify leaves it at its number of books and OnEject
    // at 0 to 0.
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setVisible(true);
    PumpMessages();
}

// Must follow every StartProgress, or the buttons stay off and pen changes go unnoticed.
void CPenBooksDlg::EndProgress() {
    m_bBusy = false;
    m_pProgress->setVisible(false);
    UpdateButtons();
}

// Checks all books or the selected one. The outcome goes to the status line only; the rows keep
// the state they were listed with.
void CPenBooksDlg::OnVerify(bool bAll) {
    if (m_bBusy)
        return;
    QList<PenBook> books;
    if (bAll) {
        for (const PenBook& book : m_listing.books) {
            if (book.IsBook())
                books.append(book);
        }
    } else if (const PenBook* pBook = SelectedBook(); pBook && pBook->IsBook()) {
        books.append(*pBook);
    }
    if (books.isEmpty())
        return;
    StartProgress();
    m_pProgress->setRange(0, static_cast<int>(books.size()));
    QStringList damaged;
    for (qsizetype i = 0; i < books.size(); ++i) {
        BookCopyFacts facts;
        const Result verified = VerifyBookCopy(PathOf(books[i]), QString(), &facts);
        // A damaged book does not stop the run; its path and reason are collected for the summary.
        if (!verified)
            damaged.append(books[i].strRelative + QStringLiteral(": ") + verified.strError);
        else if (!bAll)
            SetStatus(
                tr("%1 reads back whole: %2").arg(books[i].strRelative, BookCopySummary(facts)));
        // Counts finished books, so the bar is full after the last one. Events are handled between
        // books.
        m_pProgress->setValue(static_cast<int>(i + 1));
        PumpMessages();
    }
    EndProgress();
    // With 2 bad books out of 5 the text reads "2 of 5 books are damaged" and quotes the first.
    // For a single book the good result was already set in the loop.
    if (bAll)
        SetStatus(damaged.isEmpty() ? tr("All %1 books read back whole.").arg(books.size())
                                    : tr("%1 of %2 books are damaged. The first: %3")
                                          .arg(damaged.size())
                                          .arg(books.size())
                                          .arg(damaged.front()));
    else if (!damaged.isEmpty())
        SetStatus(tr("Damaged: %1").arg(damaged.front()));
}

void CPenBooksDlg::OnRemove() {
    const PenBook* pBook = SelectedBook();
    if (m_bBusy || !pBook || !pBook->IsBook())
        return;
    // Copied because the pointer leads into m_listing, which a pen notification can replace while
    // the question is open.
    const PenBook book = *pBook;
    const QString strWhat = book.strName.isEmpty()
                                ? book.strFileName
                                : QStringLiteral("%1 (%2)").arg(book.strFileName, book.strName);
    if (Prompts().AskYesNo(this,
                           tr("Remove %1 from the pen? Only this book's file is removed; it "
                              "cannot be undone.")
                               .arg(strWhat),
                           windowTitle(), true) != IUserPrompts::Answer::Yes)
        return;
    const Result removed = RemovePenBook(PathOf(book));
    SetStatus(removed ? tr("%1 was removed from the pen.").arg(book.strRelative)
                      : tr("%1 could not be removed: %2").arg(book.strRelative, removed.strError));
    // Kept across Refresh, which may write its own text, for example when the last book has just
    // been removed.
    const QString strStatus = StatusText();
    Refresh();
    SetStatus(strStatus);
    Q_EMIT PensChanged();
}

void CPenBooksDlg::OnBackup() {
    const PenBook* pBook = SelectedBook();
    if (m_bBusy || !pBook || !pBook->IsBook())
        return;
    const PenBook book = *pBook;
    // The suffix and the proposed name are put in lower case: "001.DAB" is offered as "001.dab"
    // with the filter "*.dab".
    const QString strSuffix = QFileInfo(book.strFileName).suffix().toLower();
    const QString strTarget =
        Prompts().SaveFile(this, tr("Books (*.%1)|*.%1||").arg(strSuffix),
                           QDir::homePath() + u'/' + book.strFileName.toLower(), strSuffix);
    if (strTarget.isEmpty())
        return;
    StartProgress();
    // The callback runs during the copy and moves the progress bar. The pen itself is only read,
    // so no refresh follows.
    const Result copied =
        BackupBook(PathOf(book), strTarget, [this](std::int64_t nTotal, std::int64_t nCopied) {
            CopyProgressRoutine(nTotal, nCopied, m_pProgress);
        });
    EndProgress();
    SetStatus(copied ? tr("%1 was copied to %2 and read back.").arg(book.strRelative, strTarget)
                     : tr("%1 could not be copied: %2").arg(book.strRelative, copied.strError));
}

void CPenBooksDlg::OnCopyToPen() {
    const PenBook* pBook = SelectedBook();
    if (m_bBusy || !pBook || !pBook->IsBook())
        return;
    const PenBook book = *pBook;
    QList<PenEntry> others;
    // The pen on show is left out, so a book cannot be copied onto its own pen here.
    for (const PenEntry& pen : m_pens) {
        if (pen.strRoot != m_listing.strRoot)
            others.append(pen);
    }
    if (others.isEmpty()) {
        SetStatus(tr("Connect the other pen first (or use a folder as pen)."));
        return;
    }
    // With a list of pens given, the dialog offers the choice itself and the fixed root stays
    // unused.
    CBookTargetDlg target(PathOf(book), book.kind, others, QString(), this);
    if (Prompts().RunDialog(target) != QDialog::Accepted)
        return;
    StartProgress();
    // The question about replacing is asked in the middle of the install, while m_bBusy is set, so
    // pen notifications cannot change the listing during it.
    const BookFileResult result = InstallBookFile(
        {PathOf(book), target.PenRoot(), target.TitleNumber()},
        [this](const QString& strName) {
            return Prompts().AskYesNo(
                       this, tr("%1 is on the other pen already. Replace it?").arg(strName),
                       windowTitle(), true) == IUserPrompts::Answer::Yes;
        },
        [this](std::int64_t nTotal, std::int64_t nCopied) {
            CopyProgressRoutine(nTotal, nCopied, m_pProgress);
        });
    EndProgress();
    SetStatus(result.strText);
    // Sent whatever the outcome. The listing is not read again, since the book went to another
    // pen.
    Q_EMIT PensChanged();
}

void CPenBooksDlg::OnInstallFile() {
    if (m_bBusy || m_listing.strRoot.isEmpty())
        return;
    const QString strFile = Prompts().OpenFile(
        this,
        tr("Books (*.dab *.dcb *.das *.dcs)|*.dab;*.dcb;*.das;*.dcs;*.DAB;*.DCB;*.DAS;*.DCS||"),
        QDir::homePath());
    if (strFile.isEmpty())
        return;
    BookCopyFacts facts;
    // Read before the title number is asked, because the kind of book decides the range of numbers
    // and which one is proposed as free.
    if (const Result read = ReadBookCopy(strFile, &facts); !read) {
        SetStatus(
            tr("%1 is no book a pen takes: %2").arg(QFileInfo(strFile).fileName(), read.strError));
        return;
    }
    // An empty pen list makes the dialog ask only for the title number on the pen on show.
    CBookTargetDlg target(strFile, facts.kind, {}, m_listing.strRoot, this);
    if (Prompts().RunDialog(target) != QDialog::Accepted)
        return;
    StartProgress();
    const BookFileResult result = InstallBookFile(
        {strFile, m_listing.strRoot, target.TitleNumber()},
        [this](const QString& strName) {
            return Prompts().AskYesNo(this,
                                      tr("%1 is on the pen already. Replace it?").arg(strName),
                                      windowTitle(), true) == IUserPrompts::Answer::Yes;
        },
        [this](std::int64_t nTotal, std::int64_t nCopied) {
            CopyProgressRoutine(nTotal, nCopied, m_pProgress);
        });
    EndProgress();
    // Comes before SelectBook, because the new book has no row until the pen is listed again.
    Refresh();
    // Cuts the root off the full path, as rows are found by relative path:
    // "/media/pen/BOOK/001.dab" with the root "/media/pen/" gives "BOOK/001.dab".
    if (!result.strTarget.isEmpty() && result.outcome == BookFileOutcome::Installed)
        SelectBook(result.strTarget.mid(m_listing.strRoot.size()));
    SetStatus(result.strText);
    Q_EMIT PensChanged();
}

void CPenBooksDlg::OnCleanUp() {
    if (m_bBusy || m_listing.cleanUp.isEmpty())
        return;
    // Copied, so that the items named in the question are the ones handed to CleanUpPen, even if
    // the listing is replaced while it is open.
    const QList<CleanUpItem> items = m_listing.cleanUp;
    QStringList lines;
    // With 20 items the question lists 15 and then says "and 5 more".
    for (qsizetype i = 0; i < items.size() && i < kListedInQuestion; ++i)
        lines.append(
            QStringLiteral("%1  (%2)").arg(items[i].strRelative, RoomText(items[i].nBytes)));
    if (items.size() > kListedInQuestion)
        lines.append(tr("and %1 more").arg(items.size() - kListedInQuestion));
    const QString strQuestion =
        tr("Remove these leftovers of interrupted installs and files that desktops leave on "
           "drives? Together they take %1. Nothing else on the pen is touched.")
            .arg(RoomText(m_listing.room.nCleanUp)) +
        QStringLiteral("\n\n") + lines.join(u'\n');
    if (Prompts().AskYesNo(this, strQuestion, windowTitle(), true) != IUserPrompts::Answer::Yes)
        return;
    StartProgress();
    const CleanUpReport report = CleanUpPen(m_listing.strRoot, items);
    EndProgress();
    QString strText = tr("Cleaned up: %1 removed, %2 freed.")
                          .arg(report.removed.size())
                          .arg(RoomText(report.nFreed));
    // Kept and failed items are told apart, and each sentence is added only when there is
    // something to name.
    if (!report.kept.isEmpty())
        strText += u' ' + tr("Kept: %1").arg(report.kept.join(QStringLiteral("; ")));
    if (!report.failed.isEmpty())
        strText += u' ' + tr("Could not remove: %1").arg(report.failed.join(QStringLiteral("; ")));
    Refresh();
    SetStatus(strText);
}

void CPenBooksDlg::OnEject() {
    if (m_bBusy || m_listing.strRoot.isEmpty())
        return;
    const QString strRoot = m_listing.strRoot;
    StartProgress();
    // A range of 0 to 0 makes the bar show activity without a percentage, as the eject reports no
    // progress.
    m_pProgress->setRange(0, 0);
    // Events go on running during the eject, so m_bBusy is what keeps other actions out until it
    // returns.
    const Result ejected = EjectPenWhileEventsRun(strRoot);
    EndProgress();
    SetStatus(ejected ? tr("The pen %1 can be unplugged now.").arg(strRoot)
                      : tr("The pen %1 could not be ejected: %2").arg(strRoot, ejected.strError));
}

void CPenBooksDlg::OnUseFolder() {
    if (m_bBusy)
        return;
    const QString strRoot = ChooseFolderAsPen(this);
    if (strRoot.isEmpty())
        return;
    // Set before RefreshPens, which then selects the new folder instead of the former pen.
    m_strChosenRoot = strRoot;
    RefreshPens();
    Q_EMIT PensChanged();
}

// Returns the root of the folder after registering it for the session. The result is empty when
// the user cancels or the folder is refused; a refusal is shown with its reason.
QString ChooseFolderAsPen(QWidget* pParent) {
    const QString strFolder =
        Prompts().PickFolder(pParent, CPenBooksDlg::tr("Use a Folder as Pen"), QDir::homePath());
    if (strFolder.isEmpty())
        return {};
    if (const Result chosen = CTaliInfo::AddChosenPenRoot(strFolder); !chosen) {
        Prompts().ShowMessage(pParent, chosen.strError, CPenBooksDlg::tr("Use a Folder as Pen"));
        return {};
    }
    // Built like the root that AddChosenPenRoot stores, absolute, cleaned and with a closing
    // slash, because RefreshPens looks for it by exact comparison.
    return QDir::cleanPath(QFileInfo(strFolder).absoluteFilePath()) + u'/';
}
