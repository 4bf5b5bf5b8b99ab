// Defines one empty function that takes nothing and returns nothing.
void lumaro_shell_placeholder() {}
