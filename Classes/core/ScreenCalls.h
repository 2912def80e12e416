// The calls the application core makes into screens whose subsystems are
// not built yet: their stand-in bodies append "Class::member" lines here
// for tests. Game thread only.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& screenCalls();
void recordScreenCall(const std::string& call);
