// The text of an item's verdict, as the info command and unpack's warnings give it.
#include "gamedata/ItemVerdict.h"

namespace gf {

std::string verdictText(const ItemVerdict& verdict) {
    if (verdict.damage)
        return "error " + std::to_string(errorNumber(*verdict.damage)) + ": " + verdict.damage->description();
    return verdict.note.empty() ? std::string("readable") : "readable (" + verdict.note + ")";
}

}  // namespace gf
