# Where `cmake --install` puts the game, relative to the install prefix. The defaults suit a
# plain prefix (/usr/local, /opt/ballotbrawl, a home folder); the Debian package switches to
# Debian's layout for games (see docs/install.md). The executable is built knowing the way from
# the first folder to the second, so the installed tree works under any prefix.
set(BB_INSTALL_BINDIR "bin" CACHE STRING "Executable folder, relative to the install prefix")
set(BB_INSTALL_DATADIR "share/ballotbrawl" CACHE STRING
    "Asset folder, relative to the install prefix")
# The way from the executable's folder to the assets, built into the executable.
file(RELATIVE_PATH BB_INSTALLED_ASSET_DIR /prefix/${BB_INSTALL_BINDIR} /prefix/${BB_INSTALL_DATADIR})
