#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Every question the windows put to the user goes through here: Yes/No message boxes, the file
// dialogs and the folder dialog. The program shows real dialogs; tests queue the answers.
class IUserPrompts {
public:
    enum class Answer { Yes, No };
    virtual ~IUserPrompts() = default;

    // A Yes/No message box without icon (bQuestionIcon: with the question icon).
    virtual Answer AskYesNo(QWidget* pParent, const QString& strText, const QString& strCaption,
                            bool bQuestionIcon = false) = 0;
    // A plain message with an OK button.
    virtual void ShowMessage(QWidget* pParent, const QString& strText,
                             const QString& strCaption) = 0;
    // Open / save file dialogs with a catalogue filter ("desc|pattern||"); "" when cancelled.
    virtual QString OpenFile(QWidget* pParent, const QString& strFilter,
                             const QString& strFolder) = 0;
    virtual QString SaveFile(QWidget* pParent, const QString& strFilter,
                             const QString& strInitialName, const QString& strDefaultSuffix) = 0;
    // A folder dialog; the folder ends with "/", "" when cancelled.
    virtual QString PickFolder(QWidget* pParent, const QString& strTitle,
                               const QString& strStart) = 0;
    // One of our own dialogs shown modally (the OID of a take): QDialog::Accepted or Rejected.
    virtual int RunDialog(QDialog& dialog) = 0;
    // A question with buttons of its own, the first the default and the last the one that Escape
    // and the close box choose, and below its text the list it is about (all of it readable);
    // the index of the button chosen.
    virtual int AskChoice(QWidget* pParent, const QString& strText, const QStringList& details,
                          const QStringList& buttons, const QString& strCaption) = 0;
};

// The real dialogs.
class CDialogPrompts : public IUserPrompts {
public:
    Answer AskYesNo(QWidget* pParent, const QString& strText, const QString& strCaption,
                    bool bQuestionIcon) override;
    void ShowMessage(QWidget* pParent, const QString& strText, const QString& strCaption) override;
    QString OpenFile(QWidget* pParent, const QString& strFilter, const QString& strFolder) override;
    QString SaveFile(QWidget* pParent, const QString& strFilter, const QString& strInitialName,
                     const QString& strDefaultSuffix) override;
    QString PickFolder(QWidget* pParent, const QString& strTitle, const QString& strStart) override;
    int RunDialog(QDialog& dialog) override;
    int AskChoice(QWidget* pParent, const QString& strText, const QStringList& details,
                  const QStringList& buttons, const QString& strCaption) override;
};

// Answers queued by a test, in order; what was asked is recorded. An unexpected question fails
// loudly (the recorded text tells which) and is answered No / cancelled.
class CScriptedPrompts : public IUserPrompts {
public:
    void QueueAnswer(Answer answer) { m_answers.append(answer); }
    void QueueFile(const QString& strPath) { m_files.append(strPath); } // "" cancels
    void QueueFolder(const QString& strPath) { m_folders.append(strPath); }
    // Stands in for the user at the next dialog: sets its members and returns how it ended.
    void QueueDialog(std::function<int(QDialog&)> answer) { m_dialogs.append(std::move(answer)); }
    void QueueChoice(int nButton) { m_choices.append(nButton); }

    Answer AskYesNo(QWidget* pParent, const QString& strText, const QString& strCaption,
                    bool bQuestionIcon) override;
    void ShowMessage(QWidget* pParent, const QString& strText, const QString& strCaption) override;
    QString OpenFile(QWidget* pParent, const QString& strFilter, const QString& strFolder) override;
    QString SaveFile(QWidget* pParent, const QString& strFilter, const QString& strInitialName,
                     const QString& strDefaultSuffix) override;
    QString PickFolder(QWidget* pParent, const QString& strTitle, const QString& strStart) override;
    int RunDialog(QDialog& dialog) override;
    int AskChoice(QWidget* pParent, const QString& strText, const QStringList& details,
                  const QStringList& buttons, const QString& strCaption) override;

    QStringList m_asked;          // texts of the message boxes, in order
    QList<QStringList> m_details; // the lists of the choices asked, in order
    QList<QStringList> m_buttons; // their buttons
    QStringList m_captions;       // their captions
    QStringList m_fileFilters;    // filters of the file dialogs, in order
    QStringList m_unexpected;     // questions that had no queued answer
    QString m_strLastSaveName;    // initial name the save dialog proposed

private:
    QList<Answer> m_answers;
    QStringList m_files;
    QStringList m_folders;
    QList<std::function<int(QDialog&)>> m_dialogs;
    QList<int> m_choices;
};

// The prompts the windows use: the real dialogs unless a test installed others.
IUserPrompts& Prompts();
void SetPrompts(IUserPrompts* pPrompts); // nullptr: back to the real dialogs

// "Lexmora project file (*.lmp)|*.lmp||" -> "Lexmora project file (*.lmp)" for Qt; a description
// that does not end with its patterns gets them added ("Sounds|*.mp3||" -> "Sounds (*.mp3)").
QString QtFilterFromCatalogue(const QString& strFilter);
