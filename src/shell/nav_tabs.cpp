#include "shell/nav_tabs.h"

#include "shell/main_widgets.h"

void select_nav_tab(int32_t n) {
    for (int32_t i = 1; i <= 5; ++i) main_widgets.nav_buttons[i].selected(0);
    if (n >= 1 && n <= 5) main_widgets.nav_buttons[n].selected(1);
}
