"""A list with links that are no web address or give no page (a port where nobody listens,
a server whose certificate signed itself): each shows in the browser area, no box stops
the walk, and every later link comes when due, to the end of the list."""

import unittest

from harness.case import ProgramTestCase
from harness.pages import RefusedPort, TlsPageServer
from harness.walk_timing import FAST_WAIT

TOLERANCE = 0.5


class BadLinksTest(ProgramTestCase):
    def test_the_walk_goes_past_empty_blank_malformed_and_unreachable_links_on_time(self):
        refused = self.enterContext(RefusedPort())
        tls = self.enterContext(TlsPageServer())
        links = [
            self.url("/strona/pierwsza"),
            b"",  # 1=
            b"  \t  ",
            b"http://",
            b"http://a b/",
            b"/sama/sciezka",
            refused.url("/nikt-nie-slucha").encode(),
            tls.url("/certyfikat").encode(),
            self.url("/strona/ostatnia"),
        ]
        original = b"[info]\r\nrazem=%d\r\nostatni=0\r\n[linki]\r\n" % (len(links) - 1) + b"".join(
            b"%d=%s\r\n" % (i, link) for i, link in enumerate(links)
        )
        self.start_program(original)

        self.wait_for_requests(1, timeout=20)
        clicked_at = self.click_speed_up()
        # Seven bad links at the fast pace, then the last one: each step one wait after the last.
        due = (len(links) - 2) * FAST_WAIT
        last = self.wait_for_requests_with_no_box(2, timeout=due + 3)[1]
        print(f"click to the last link: {last.time - clicked_at:.3f} s (due {due} s)")
        self.assert_within(last.time - clicked_at, due, TOLERANCE, "the link after the bad ones")
        self.assertEqual([r.path for r in self.server.requests()], ["/strona/pierwsza", "/strona/ostatnia"])
        self.assertGreaterEqual(tls.handshakes, 1, "the program did not try the TLS server")
        self.assertEqual(tls.requests(), [])

        self.assert_no_box_until(last.time + FAST_WAIT - TOLERANCE)
        box = self.wait_for_box(timeout=2 * TOLERANCE + 0.3)  # "Wszystkie adresy zaliczone"
        self.dismiss_box(box)
        self.assert_exits_with(0)
        self.assertEqual(self.folder.read_link_list(), original)  # ostatni=0 once the end is reached


if __name__ == "__main__":
    unittest.main()
