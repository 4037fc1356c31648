#pragma once

namespace model {

// What the record editor is shown for; the numbers are those the design gives the modes.
enum class EditorMode : int {
    None = 0,
    Add = 1,
    Edit = 2,
    Copy = 3,
};

} // namespace model
