// nax-terminal: the self-query terminal. Its start-up, terminal loop and
// shutdown live in the terminal's screens library.
#include "terminal/screens/startup.h"

int main(int argc, char** argv) { return nax::terminal::screens::UTesm_Main(argc, argv); }
