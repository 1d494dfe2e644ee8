/*
 * Puts the windows' questions to the user through one replaceable object. Callers reach it through
 * Prompts(), which hands out the real Qt dialogs until SetPrompts installs another implementation;
 * the scripted one takes its answers from queues and records what was asked. In both, an empty
 * path means cancelled, and a choice left without an answer yields its last button. The
 * catalogue's filter text is turned into Qt's form on the way to the file dialogs.
 */
#include "shared/ui/UserPrompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Borrowed, never deleted here: whoever installs an object must put nullptr back before destroying
// it.
IUserPrompts* g_pPrompts = nullptr;

} // namespace

IUserPrompts& Prompts() {
    static CDialogPrompts dialogs;
    return g_pPrompts ? *g_pPrompts : dialogs;
}

void SetPrompts(IUserPrompts* pPrompts) {
    g_pPrompts = pPrompts;
}

QString QtFilterFromCatalogue(const QString& strFilter) {
    const QStringList parts = strFilter.split(u'|');
    QStringList filters;
    // Descriptions and patterns alternate. "A (*.a)|*.a|B|*.b||" splits into six parts: i = 0 and
    // 2 give the pairs, and the empty part at 4 ends the list. With a single "|" at the end the
    // count stops the loop, as i + 1 then lies past the last part.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString strPatterns = parts[i + 1];
        strPatterns.replace(u';', u' ');
        // The catalogues' descriptions mostly name their patterns already ("MP3 file (*.mp3)");
        // Qt reads the patterns from the last parentheses, so those are not added twice.
        const QString strNamed = u'(' + strPatterns + u')';
        const QString strDescription = parts[i].trimmed();
        filters.append(strDescription.endsWith(strNamed) ? strDescription
                                                         : strDescription + u' ' + strNamed);
    }
    return filters.join(QStringLiteral(";;"));
}

IUserPrompts::Answer CDialogPrompts::AskYesNo(QWidget* pParent, const QString& strText,
                                              const QString& strCaption, bool bQuestionIcon) {
    QMessageBox box(bQuestionIcon ? QMessageBox::Question : QMessageBox::NoIcon, strCaption,
                    strText, QMessageBox::Yes | QMessageBox::No, pParent);
    // Escape and the close box end the box as No, the one button with a refusing role, so only Yes
    // itself counts as consent.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void CDialogPrompts::ShowMessage(QWidget* pParent, const QString& strText,
                                 const QString& strCaption) {
    QMessageBox box(QMessageBox::NoIcon, strCaption, strText, QMessageBox::Ok, pParent);
    box.exec();
}

QString CDialogPrompts::OpenFile(QWidget* pParent, const QString& strFilter,
                                 const QString& strFolder) {
    return QFileDialog::getOpenFileName(pParent, QString(), strFolder,
                                        QtFilterFromCatalogue(strFilter));
}

QString CDialogPrompts::SaveFile(QWidget* pParent, const QString& strFilter,
                                 const QString& strInitialName, const QString& strDefaultSuffix) {
    QFileDialog dialog(pParent, QString(), strInitialName, QtFilterFromCatalogue(strFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(strDefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString CDialogPrompts::PickFolder(QWidget* pParent, const QString& strTitle,
                                   const QString& strStart) {
    QString strFolder = QFileDialog::getExistingDirectory(pParent, strTitle, strStart);
    // Callers are promised a final "/", which the dialog leaves off; a root folder has it already,
    // and an empty string must stay empty as the sign of cancelling.
    if (!strFolder.isEmpty() && !strFolder.endsWith(u'/'))
        strFolder += u'/';
    return strFolder;
}

int CDialogPrompts::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

int CDialogPrompts::AskChoice(QWidget* pParent, const QString& strText, const QStringList& details,
                              const QStringList& buttons, const QString& strCaption) {
    QDialog dialog(pParent);
    dialog.setWindowTitle(strCaption);
    dialog.setObjectName(QStringLiteral("ChoiceQuestion"));
    auto* pLayout = new QVBoxLayout(&dialog);
    auto* pText = new QLabel(strText);
    pText->setWordWrap(true);
    pLayout->addWidget(pText);
    if (!details.isEmpty()) {
        auto* pList = new QListWidget;
        pList->addItems(details);
        pList->setSelectionMode(QAbstractItemView::NoSelection);
        // Measured after the items are in: a widest entry of 300 pixels asks for a width of 340,
        // one of 900 is held to 720.
        pList->setMinimumWidth(std::min(720, pList->sizeHintForColumn(0) + 40));
        pLayout->addWidget(pList);
    }
    auto* pButtons = new QDialogButtonBox;
    int nChosen = static_cast<int>(buttons.size()) - 1;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* pButton = pButtons->addButton(buttons[i], QDialogButtonBox::ActionRole);
        pButton->setDefault(i == 0);
        // An ActionRole button does not close the dialog by itself, so the click stores its index
        // and accepts. nChosen is captured by reference, which holds because exec() below returns
        // before it goes out of scope; i is copied, as the loop moves on.
        QObject::connect(pButton, &QPushButton::clicked, &dialog, [&dialog, &nChosen, i] {
            nChosen = static_cast<int>(i);
            dialog.accept();
        });
    }
    pLayout->addWidget(pButtons);
    // Escape and the close box reject the dialog, which counts as the last button: index 2 of
    // three.
    if (dialog.exec() != QDialog::Accepted)
        return static_cast<int>(buttons.size()) - 1;
    return nChosen;
}

int CScriptedPrompts::AskChoice(QWidget*, const QString& strText, const QStringList& details,
                                const QStringList& buttons, const QString& strCaption) {
    m_asked.append(strText);
    m_captions.append(strCaption);
    m_details.append(details);
    m_buttons.append(buttons);
    if (m_choices.isEmpty()) {
        m_unexpected.append(strText);
        return static_cast<int>(buttons.size()) - 1;
    }
    return m_choices.takeFirst();
}

int CScriptedPrompts::RunDialog(QDialog& dialog) {
    if (m_dialogs.isEmpty()) {
        m_unexpected.append(QStringLiteral("dialog: ") + dialog.windowTitle());
        return QDialog::Rejected;
    }
    // The dialog is not shown here: the queued function gets it as the caller prepared it, and its
    // return value passes for that of exec().
    return m_dialogs.takeFirst()(dialog);
}

IUserPrompts::Answer CScriptedPrompts::AskYesNo(QWidget*, const QString& strText,
                                                const QString& strCaption, bool) {
    m_asked.append(strText);
    m_captions.append(strCaption);
    if (m_answers.isEmpty()) {
        m_unexpected.append(strText);
        return Answer::No;
    }
    return m_answers.takeFirst();
}

void CScriptedPrompts::ShowMessage(QWidget*, const QString& strText, const QString& strCaption) {
    m_asked.append(strText);
    m_captions.append(strCaption);
}

QString CScriptedPrompts::OpenFile(QWidget*, const QString& strFilter, const QString&) {
    m_fileFilters.append(strFilter);
    if (m_files.isEmpty()) {
        m_unexpected.append(QStringLiteral("open file: ") + strFilter);
        return {};
    }
    return m_files.takeFirst();
}

QString CScriptedPrompts::SaveFile(QWidget*, const QString& strFilter,
                                   const QString& strInitialName, const QString& strDefaultSuffix) {
    m_fileFilters.append(strFilter);
    m_strLastSaveName = strInitialName;
    if (m_files.isEmpty()) {
        m_unexpected.append(QStringLiteral("save file: ") + strFilter);
        return {};
    }
    // Only the last path component is searched for a dot: with the suffix "mp3", "/a.b/book"
    // becomes "/a.b/book.mp3", while "/a.b/book.wav" and an empty (cancelled) path stay as they
    // are.
    QString strPath = m_files.takeFirst();
    // As the real dialog does: a name typed without extension gets the default one.
    if (!strPath.isEmpty() && !strDefaultSuffix.isEmpty() &&
        !strPath.section(u'/', -1).contains(u'.'))
        strPath += u'.' + strDefaultSuffix;
    return strPath;
}

QString CScriptedPrompts::PickFolder(QWidget*, const QString& strTitle, const QString&) {
    if (m_folders.isEmpty()) {
        m_unexpected.append(QStringLiteral("folder: ") + strTitle);
        return {};
    }
    // Returned exactly as queued: unlike in the real dialog nothing adds the final "/", so a test
    // queues the folder with it.
    return m_folders.takeFirst();
}
