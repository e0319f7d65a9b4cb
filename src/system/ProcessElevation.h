#pragma once
// Whether this process runs with administrator rights (an access check against BUILTIN\Administrators,
// so a token filtered by UAC counts as not elevated).

bool IsProcessElevated();
