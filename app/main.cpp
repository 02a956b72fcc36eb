#include "app/AppMain.h"

int main(int argc, char** argv)
{
    return zor::runApplication(argc, argv);
}
