# The posting steps of a sales confirmation: the customer balance and credit
# window, the instalment and payment rows, the automatic cancellation
# document and the sales journal entry.
nax_library(nax_sales_posting
  SOURCES customer_balance.cpp instalment_writer.cpp auto_cancellation.cpp sales_entry.cpp posting_demo.cpp
  DEPS nax_sales_confirm nax_db nax_common nax_terminal nax_retention nax_ledger nax_product_costing nax_cfe_emission)

# After the CAE ranges of the emission and the products, which the demo
# documents read.
nax_demo(ORDER 3150 FUNCTION nax::sales::confirm::postingDemo LIBRARY nax_sales_posting)

nax_tests(sales_posting_tests
  SOURCES tests/customer_balance_test.cpp tests/instalment_writer_test.cpp tests/auto_cancellation_test.cpp
          tests/sales_entry_test.cpp tests/posting_demo_test.cpp
          tests/posting_driver_test.cpp
  DEPS nax_sales_posting nax_ledger_fixtures)

nax_benchmark(sales_posting_benchmark
  SOURCES benchmarks/posting_benchmark.cpp
  DEPS nax_sales_posting nax_testing)
