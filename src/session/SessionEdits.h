// The open game as the edit operations take it: its folder and the edits laid over it.
#pragma once

#include "edit/EditedGame.h"
#include "session/Session.h"

namespace gf {

// What an edit operation of edit/ reads the session's game from; its outcome's edits go back
// through Session::withEdits (or the window's history).
inline EditedGame editedGameOf(const Session& session) { return {session.game().folder, session.edits()}; }

}  // namespace gf
