# SecondProgramName.cmake - gives a program its second name after each link of it.
# cmake -DPROGRAM=<program> -DSECOND_NAME=<path> -P SecondProgramName.cmake: a hard link, or a copy where
# the folder's file system has none.
file(CREATE_LINK ${PROGRAM} ${SECOND_NAME} COPY_ON_ERROR)
