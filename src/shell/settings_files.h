// The two settings files written whole with their defaults when missing at
// start: "\Bin\config\Setting.ini" and "\Bin\config\EQ.ini". An existing
// file is never completed or repaired. UI thread, at start-up.
#pragma once

// The 17 keys of the defaults table, one write each, in table order.
void write_default_settings();
// The 29 keys of [EQconfig], one write each, in table order.
void write_default_eq();
