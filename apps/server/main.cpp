/*
 * Hands the command line to `RunProgram` and exits with its status.
 */
#include "apps/server/program.h"

int main(int argc, char** argv) {
    return server::RunProgram(argc, argv);
}
