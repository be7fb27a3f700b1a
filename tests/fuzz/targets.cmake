# The fuzz targets: NAME_fuzz.cpp beside this file makes kvfuzz_NAME, seeded from corpus/NAME/.
# The number after each name is the count of inputs its short run among the tests tries (a few
# seconds each on a loaded machine).
set(KV_FUZZ_TARGETS
  common_block 1500
  key_script 10000
  transfer_file 10000
  print_using 20000
  mbf 100000
  layouts 3000
  kvfile_csv 20000
  record_manager_open 3000
  file_readers 5000
  pos_export 5000)
