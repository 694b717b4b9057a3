// This program's own exports as its PE image lists them: withdrawing one, so that GetProcAddress
// no longer finds it. The Wine test host exports what today's host does, and withdraws what only
// today's host has before it loads the module as the legacy host, which never had those.
#pragma once

// Empties the entry of the program's export address table that holds `function`, an exported
// function of this program. Gives false, with a message on standard error, when no entry holds it
// or the entry cannot be written.
bool withdrawOwnExport(const void* function);
