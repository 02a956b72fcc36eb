#pragma once
// A folder that only one user can reach: where that user's program may keep
// a socket or a lock that nobody else can make, replace or read first.

#include <QString>

#include <sys/types.h>

namespace zor {

// True when path is a folder (not a link to one) that belongs to user, with
// mode 0700: the user may use it, the group and others nothing.
bool isPrivateFolder(const QString& path, uid_t user);

// Makes path with mode 0700 when it is missing (its parents as needed) and
// says whether it is then private to user. A folder that is there already is
// taken as it is: one that another user made, or one open to others, is
// refused rather than repaired, since whatever is in it may not be ours.
bool makePrivateFolder(const QString& path, uid_t user);

} // namespace zor
