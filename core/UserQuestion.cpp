#include "UserQuestion.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(questionLogC, "launcher.question")

UserQuestion::Asker &installedAsker()
{
    static UserQuestion::Asker asker;
    return asker;
}
}  // namespace

void UserQuestion::setAsker(Asker asker)
{
    installedAsker() = std::move(asker);
}

bool UserQuestion::hasAsker()
{
    return bool(installedAsker());
}

UserQuestion::Answer UserQuestion::ask(const UserQuestion &question)
{
    if (const auto &asker = installedAsker())
        return asker(question);
    qCWarning(questionLogC).noquote() << "Nobody to ask" << question.title << "- taking the safe answer.";
    return question.safeAnswer;
}
