#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

#include "modplatform/ftb/FTBCurseForgeStep.h"
#include "modplatform/modpack/PackFilePrompts.h"

namespace FTB {

// The CurseForge step of an interactive FTB install, over the CurseForge file resolver: files
// that CurseForge hands out get its download address, and the player is asked (through
// PackFilePrompts) for the ones it withholds. Those are copied into the game folder after the
// pack's downloads; the player's own downloads stay where they are.
class FlameResolverStep final : public CurseForgeStep {
public:
    FlameResolverStep();
    ~FlameResolverStep() override;

    Task::Ptr makeResolver(const Version &version, QObject *parent) override;
    QString resolvedUrl(int index) const override;
    bool hasBlockedFiles() const override;
    void copyBlockedFiles(const QString &gameFolder, Task &task) override;

    // What the resolver found, shared with the running resolver.
    struct Findings {
        // manifest index -> CurseForge's download address
        QHash<int, QString> urls;
        QList<BlockedMod> blocked;
    };

private:
    std::shared_ptr<Findings> m_findings;
};

}  // namespace FTB
