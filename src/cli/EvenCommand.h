#pragma once

#include "authoring/project/BookLoudness.h"
#include "authoring/project/SoundProgress.h"
#include "cli/ProjectCommand.h"

#include <QList>

#include <optional>

// A command on chosen sounds of a project: "(--all | --oids LIST) [--group A|B]", taken as convert
// takes them.
class CChosenSoundsCommand : public CProjectCommand {
protected:
    // Takes "--all", "--oids" and "--group"; before the positional arguments are read.
    void TakeChoiceOptions(CCommandLine& line);
    // The usage error of a wrong choice (its exit code), or nothing when it is right.
    std::optional<int> ChoiceError(QTextStream& err);
    // The chosen sounds of the book's sounds (BookSounds): with --all every sound of the group
    // (with group A, the cover too), else the OIDs' sounds of the group, each once. False, with
    // the OIDs named on err, when the group has no sound for some: nothing is done then, the
    // OIDs were probably mistyped.
    bool ChooseSounds(const QList<LoudnessItem>& bookSounds, QList<LoudnessItem>* pItems,
                      QTextStream& err) const;

private:
    bool m_bAll = false;
    QString m_strOids;
    QList<int> m_lstOids;
};

// Where the sound commands that print their own lines once done take their progress: nowhere.
class CUnshownProgress : public ISoundProgress {
public:
    void SetHeading(const QString&) override {}
    void SetRange(int) override {}
    void StepIt() override {}
    void SetDetailText(const QString&) override {}
    void PumpMessages() override {}
};

// even PROJECT.lmp (--all | --oids LIST) [--target LUFS] [--group A|B] [--jobs N]
class CEvenCommand : public CChosenSoundsCommand {
public:
    QString Name() const override { return QStringLiteral("even"); }
    QString Summary() const override { return QStringLiteral("bring sounds to one loudness"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
