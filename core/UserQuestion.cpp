/*
 * Hands a question to the one asker shared by the whole program and returns its answer; with none
 * installed, it logs a warning with the title and returns the question's own `safeAnswer`.
 */
#include "UserQuestion.h"

#include <QLoggingCategory>

#include "core/Seam.h"

namespace {
Q_LOGGING_CATEGORY(questionLogC, "launcher.question")

Seam<UserQuestion::Asker> installedAsker("UserQuestion::asker");
}  // namespace

void UserQuestion::setAsker(Asker asker)
{
    installedAsker.install(std::move(asker));
}

bool UserQuestion::hasAsker()
{
    return installedAsker.isInstalled();
}

UserQuestion::Answer UserQuestion::ask(const UserQuestion &question)
{
    if (const auto &asker = installedAsker.get())
        return asker(question);
    qCWarning(questionLogC).noquote() << "Nobody to ask" << question.title << "- taking the safe answer.";
    return question.safeAnswer;
}
