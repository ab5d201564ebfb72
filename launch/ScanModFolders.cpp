/*
 * Asks three folder models to rescan and succeeds once all three flags are set. Each flag is set
 * either by the model's updateFinished signal or at once when update() returns false.
 */
#include "ScanModFolders.h"

#include "LaunchTask.h"
#include "content/ModFolderModel.h"
#include "game/MinecraftInstance.h"

void ScanModFolders::executeTask()
{
    auto *instance = static_cast<MinecraftInstance *>(m_parent->instance());

    auto *loaderMods = instance->loaderModList();
    connect(loaderMods, &ModFolderModel::updateFinished, this, &ScanModFolders::modsDone);
    // False is taken to mean that no signal will follow, so waiting for one would hold the launch
    // forever.
    if (!loaderMods->update())
        m_modsDone = true;

    auto *coreMods = instance->coreModList();
    connect(coreMods, &ModFolderModel::updateFinished, this, &ScanModFolders::coreModsDone);
    if (!coreMods->update())
        m_coreModsDone = true;

    auto *nilMods = instance->nilModList();
    connect(nilMods, &ModFolderModel::updateFinished, this, &ScanModFolders::nilModsDone);
    if (!nilMods->update())
        m_nilModsDone = true;

    checkDone();
}

void ScanModFolders::modsDone()
{
    m_modsDone = true;
    checkDone();
}

void ScanModFolders::coreModsDone()
{
    m_coreModsDone = true;
    checkDone();
}

void ScanModFolders::nilModsDone()
{
    m_nilModsDone = true;
    checkDone();
}

void ScanModFolders::checkDone()
{
    // The connections outlive the wait, so a later rescan lands here too; isRunning() keeps it
    // from reporting success twice.
    if (m_modsDone && m_coreModsDone && m_nilModsDone && isRunning())
        emitSucceeded();
}
