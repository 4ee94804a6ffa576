/*
 * Hands the command line to app::ExecutaPrograma, whose result becomes the exit code.
 */
#include "app/inicializacao.h"

int main(int argc, char* argv[]) {
    return app::ExecutaPrograma(argc, argv);
}
