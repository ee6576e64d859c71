# The options of the build tree build/, shared by scripts/run.sh (which
# builds only what an installation holds) and scripts/test.sh (which builds
# everything): optimised without debug information, warnings as errors, the
# objects carrying their intermediate code for the link-time check.
plain_options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DKEST_WERROR=ON -DKEST_LTO_CHECK=ON)
