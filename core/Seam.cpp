#include "Seam.h"

namespace {

// Made on first use, so it exists before the first seam of any library is constructed and
// outlives the last one.
QList<SeamBase *> &registry()
{
    static QList<SeamBase *> seams;
    return seams;
}

}  // namespace

SeamBase::SeamBase(const char *name) : m_name(name)
{
    registry().append(this);
}

SeamBase::~SeamBase()
{
    registry().removeOne(this);
}

QList<SeamBase *> SeamBase::all()
{
    return registry();
}
